/*
 * Checks the base command class and the callback records that its steps hand back. A fresh command
 * starts ungrouped, without a barrier and able to undo and redo, and setting a group id or a
 * barrier shows up in its getters. A failed Do keeps its error text, and a command that is built
 * and destroyed without running leaves the journal untouched. Record kinds are told apart only by
 * dynamic type, with defaults of -1 or null, and property records hold copies of their old and new
 * values.
 */
#include "commands/CmdVirtual.h"
#include "commands/MetaCmd.h"
#include "commands/PropertyCommands.h"
#include "commands/UnreconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "res/StringTable.h"

#include "support/TestCommands.h"

#include <gtest/gtest.h>

namespace {

// A command class without a display name of its own.
class CUnnamedCmd : public CCmdVirtual
{
public:
    // Every step succeeds without doing anything, so the test sees only what the base class sets
    // up.
    bool Do(std::unique_ptr<CCallBackInfo>&) override { return true; }
    bool Undo(std::unique_ptr<CCallBackInfo>&) override { return true; }
    bool Redo(std::unique_ptr<CCallBackInfo>&) override { return true; }
    // No record is ever made, so nothing in these checks depends on a callback type.
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override { return nullptr; }
};

TEST(CmdVirtual, StartsWithoutGroupBarrierOrError)
{
    CUnnamedCmd command;
    EXPECT_FALSE(command.IsGrouped());
    EXPECT_FALSE(command.IsHistoryBarrier());
    EXPECT_TRUE(command.CanUndo());
    EXPECT_TRUE(command.CanRedo());
    EXPECT_EQ(command.GetName(), QString());
    // A command that has not failed already reports the string-table text for this id rather than
    // an empty string.
    EXPECT_EQ(command.GetErrorText(), LoadString(63476));
    EXPECT_EQ(command.GetCampaign(), nullptr);

    GUID group;
    // The group checks below compare against this value, so it must be a real id made here.
    ASSERT_TRUE(CreateGuid(group));
    command.SetGroupId(group);
    command.SetHistoryBarrier(true);
    EXPECT_TRUE(command.IsGrouped());
    EXPECT_EQ(command.GetGroupId(), group);
    EXPECT_TRUE(command.IsHistoryBarrier());
}

TEST(CmdVirtual, KeepsTheTextOfItsLastFailure)
{
    STestJournal journal;
    CTestCmd command(journal, "A");
    // FailDo makes the test command's Do return false, and the text set in Error is what
    // GetErrorText is expected to return afterwards.
    command.FailDo = true;
    command.Error = "source file missing";
    std::unique_ptr<CCallBackInfo> record;
    EXPECT_FALSE(command.Do(record));
    EXPECT_EQ(command.GetErrorText(), "source file missing");
}

TEST(CmdVirtual, ACommandNeverExecutedChangesNothing)
{
    STestJournal journal;
    {
        // The command goes out of scope at once, so its destructor is the only thing that runs on
        // it.
        CTestCmd command(journal, "A");
    }
    EXPECT_TRUE(journal.Steps.isEmpty());
    EXPECT_TRUE(journal.Applied.isEmpty());
    // Zero live commands shows that the destructor counted itself out without adding any step or
    // change.
    EXPECT_EQ(journal.LiveCommands, 0);
}

TEST(CallBackInfo, ReceiversTellTheKindsApartByType)
{
    // The record is built with volume 7 and wave 2, and every cast to another kind yields null, so
    // a receiver finds it only under its own type.
    std::unique_ptr<CCallBackInfo> record = std::make_unique<CCallBackInfoRemoveVolume>(7, 2);
    EXPECT_EQ(dynamic_cast<CCallBackInfoUnreconcileVolume*>(record.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CCallBackInfoMetaCmd*>(record.get()), nullptr);
    const auto* removed = dynamic_cast<CCallBackInfoRemoveVolume*>(record.get());
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->VolumeId, 7);
    EXPECT_EQ(removed->WaveId, 2);

    // Records of one layout are still different kinds.
    record = std::make_unique<CCallBackInfoChangeQuestionShortCaption>();
    // The short- and long-caption records share a layout but are distinct types, so this cast
    // fails while the next one succeeds.
    EXPECT_EQ(dynamic_cast<CCallBackInfoChangeQuestionLongCaption*>(record.get()), nullptr);
    EXPECT_NE(dynamic_cast<CCallBackInfoChangeQuestionShortCaption*>(record.get()), nullptr);
}

TEST(CallBackInfo, DefaultsAreThoseOfAnUnexecutedCommand)
{
    // Before a step fills them, ids hold -1 and pointers hold null.
    EXPECT_EQ(CCallBackInfoNewVolume().VolumeId, -1);
    EXPECT_EQ(CCallBackInfoNewVolume().Volume, nullptr);
    EXPECT_EQ(CCallBackInfoUnreconcileVolume().WaveId, -1);
    EXPECT_EQ(CCallBackInfoChangeQuestionLongCaption().OldValue.GetLanguageId(), -1);
}

TEST(CallBackInfo, PropertyRecordsCarryCopiesOfBothValues)
{
    CCaptionValue newValue(CValue(7), 1036);
    CCaptionValue oldValue;
    oldValue.SetText("old");
    // The record is built before newValue changes. Its fields keep "7" and the language 1036
    // afterwards, which shows they are copies.
    CCallBackInfoChangeModalityShortCaption record(nullptr, newValue, oldValue);
    newValue.SetText("changed later");
    EXPECT_EQ(record.NewValue.GetText(), "7");
    EXPECT_EQ(record.NewValue.GetLanguageId(), 1036);
    EXPECT_EQ(record.OldValue.GetText(), "old");
    // A default-constructed caption value reports language -1.
    EXPECT_EQ(record.OldValue.GetLanguageId(), -1);
}

} // namespace

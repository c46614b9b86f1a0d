#include "CommandTestSupport.h"

#include "commands/LanguageCommands.h"
#include "model/Campaign.h"
#include "model/RecordMakers.h"
#include "storage/DBAccessDAO.h"

using namespace pelko_wave;

namespace {

class LanguageCommandsTest : public CCommandTest
{
protected:
    // Both texts carry the id: 1036 gives "Language 1036" and "L1036", which the first test reads
    // back as the language name.
    std::unique_ptr<CCmdAddLanguage> AddLanguage(int id, bool isDefault)
    {
        return std::make_unique<CCmdAddLanguage>(&Campaign(), id, isDefault,
                                                 QStringLiteral("Language %1").arg(id),
                                                 QStringLiteral("L%1").arg(id));
    }
};

TEST_F(LanguageCommandsTest, AnAddedLanguageComesBackAsTheSameObject)
{
    Campaign().AddLanguage(MakeLanguage(2057, 1, QString(), QString()));
    std::vector<CLanguage*> received;
    auto command = AddLanguage(1036, false);
    // Once executed, the command belongs to the history; the raw pointer lets each step's record
    // still be made after the move.
    const CCmdAddLanguage* raw = command.get();
    // The language each step's record names.
    const auto keep = [&] {
        const std::unique_ptr<CCallBackInfo> record = raw->CreateCallBackInfo();
        received.push_back(dynamic_cast<CCallBackInfoAddLanguage&>(*record).Language);
    };
    EXPECT_EQ(command->GetName(), QStringLiteral("create new language"));
    ASSERT_TRUE(Execute(std::move(command)));
    keep();
    CLanguage* added = Campaign().FindLanguage(1036);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetLanguageName(), QStringLiteral("Language 1036"));
    EXPECT_EQ(Campaign().GetDefaultLanguageId(), 2057);
    ASSERT_TRUE(m_history.Undo());
    keep();
    EXPECT_FALSE(Campaign().FindLanguage(1036));
    ASSERT_TRUE(m_history.Redo());
    keep();
    EXPECT_EQ(Campaign().FindLanguage(1036), added);
    // Do, Undo and Redo must all name one and the same object, so Redo puts back the language Do
    // added rather than a new one.
    EXPECT_EQ(received, (std::vector<CLanguage*>{added, added, added}));
}

// Undo of a new default language gives the campaign its former default back.
TEST_F(LanguageCommandsTest, ADefaultLanguageIsTheDefaultUntilUndone)
{
    Campaign().AddLanguage(MakeLanguage(2057, 1, QString(), QString()));
    EXPECT_TRUE(ExecuteAndCycle(AddLanguage(1036, true), 2));
    EXPECT_EQ(Campaign().GetDefaultLanguageId(), 1036);
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(Campaign().GetDefaultLanguageId(), 2057);
}

TEST_F(LanguageCommandsTest, ALanguageTheCampaignHasFailsAndChangesNothing)
{
    Campaign().AddLanguage(MakeLanguage(2057, 1, QString(), QString()));
    const QString before = Dump();
    std::unique_ptr<CCmdVirtual> command = AddLanguage(2057, false);
    EXPECT_FALSE(m_history.Execute(command));
    EXPECT_EQ(command->GetErrorText(),
              QStringLiteral("The campaign already has the language 2057."));
    EXPECT_TRUE(SameDump(Dump(), before));
}

TEST_F(LanguageCommandsTest, UndoOfALanguageRemovedMeanwhileFails)
{
    ASSERT_TRUE(Execute(AddLanguage(1036, false)));
    // The added language is swapped for another object with the same id, so the one the command
    // added is no longer the campaign's; Undo must then refuse and leave the dump as it was.
    const std::unique_ptr<CLanguage> removed = Campaign().RemoveLanguage(1036);
    Campaign().AddLanguage(MakeLanguage(1036, 0, QString(), QString()));
    const QString before = Dump();
    EXPECT_FALSE(m_history.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
}

// The upgrade cannot be undone: the history offers no Undo while it is the newest step, and
// steps after it stay undoable.
TEST_F(LanguageCommandsTest, TheVersionUpgradeCannotBeUndone)
{
    // Its Upgrade reports success at once, so only the command's own steps change the campaign.
    struct CUpgradedStorage : CDBAccessDAO
    {
        bool Upgrade(CCampaign&) override { return true; }
    } storage;
    // A version number other than the program's, so the upgrade has a version to replace with
    // PROGRAM_VERSION_TEXT.
    Campaign().SetVersionNumber(QStringLiteral("5,1,0,0"));
    auto upgrade = std::make_unique<CCmdMoveToMostRecentVersion>(&Campaign(), &storage);
    EXPECT_EQ(upgrade->GetName(), QStringLiteral("move to most recent version"));
    ASSERT_TRUE(Execute(std::move(upgrade)));
    EXPECT_EQ(Campaign().GetVersionNumber(), PROGRAM_VERSION_TEXT);
    EXPECT_FALSE(m_history.CanUndo());
    ASSERT_TRUE(Execute(AddLanguage(1036, false)));
    EXPECT_TRUE(m_history.CanUndo());
    ASSERT_TRUE(m_history.Undo());
    // With the language step undone, the upgrade is the newest step again, and nothing can be
    // undone.
    EXPECT_FALSE(m_history.CanUndo());
}

TEST_F(LanguageCommandsTest, AFailedFileUpgradeLeavesTheCampaignAndTellsWhy)
{
    struct CRefusingStorage : CDBAccessDAO
    {
        bool Upgrade(CCampaign&) override
        {
            // The command must pass on this text exactly, trailing newline included, as its own
            // error text.
            SetErrorText(QStringLiteral("Dao error description refused\n"));
            return false;
        }
    } storage;
    Campaign().SetVersionNumber(QStringLiteral("5,1,0,0"));
    const QString before = Dump();
    std::unique_ptr<CCmdVirtual> upgrade =
        std::make_unique<CCmdMoveToMostRecentVersion>(&Campaign(), &storage);
    EXPECT_FALSE(m_history.Execute(upgrade, {}));
    EXPECT_EQ(upgrade->GetErrorText(), QStringLiteral("Dao error description refused\n"));
    EXPECT_TRUE(SameDump(Dump(), before));
}

} // namespace

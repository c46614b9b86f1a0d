#include "CommandTestSupport.h"
#include "EngineFixtures.h"

#include "commands/DuplicateCommands.h"
#include "model/Campaign.h"
#include "model/RecordMakers.h"
#include "support/TestWaveApp.h"

#include <gtest/gtest.h>

using namespace pelko_wave;
using namespace command_test;
using engine_test::kLanguage;

namespace {

// Volumes 1, 2, 3 in waves 1 to 3, each inheriting from the one before. The kept question 10
// has responses 100 "Yes" and 101 "No"; its duplicate 11 has 110 "yes", 111 "Maybe" and 112
// with no caption.
class DuplicateCommands : public ::testing::Test
{
protected:
    DuplicateCommands()
    {
        CCampaign& c = Campaign();
        c.AddLanguage(MakeLanguage(kLanguage, 1, QStringLiteral("English"), QString()));
        for (int v = 1; v <= 3; ++v)
            volumes[v] = engine_test::AddVolume(c, *engine_test::AddWave(c, v), v, {1}, {2},
                                                v == 1 ? -1 : v - 1);
        kept = engine_test::AddQuestion(c, 10, QStringLiteral("Q1"), QStringLiteral("Brand"), 1);
        engine_test::AddResponses(c, *kept, 100, {"Yes", "No"});
        duplicate =
            engine_test::AddQuestion(c, 11, QStringLiteral("Q1B"), QStringLiteral("Brand"), 1);
        engine_test::AddResponses(c, *duplicate, 110, {"yes", "Maybe"});
        engine_test::AddResponse(c, *duplicate, 112, QString());
        duplicate->GetModality(2)->RemoveCaption(kLanguage);
    }

    CCampaign& Campaign() { return *app.Campaign; }
    QString Matchings() { return MatchingsText(Campaign()); }

    CTestWaveApp app;
    CVolume* volumes[4] = {};
    CQuestion* kept = nullptr;
    CQuestion* duplicate = nullptr;
};

TEST_F(DuplicateCommands, ADuplicateQuestionPassesItsMatchingsWhereTheKeptOneHasNone)
{
    engine_test::MatchQuestion(*volumes[1], 11, 6);
    engine_test::MatchResponse(*volumes[1], 11, 110, 1);
    engine_test::MatchResponse(*volumes[1], 11, 111, 3);
    engine_test::MatchResponse(*volumes[1], 11, 112, 4);
    // In volume 2 the kept question is matched already: the duplicate's matching there goes.
    engine_test::MatchQuestion(*volumes[2], 10, 5);
    engine_test::MatchQuestion(*volumes[2], 11, 8);
    // A merging of two duplicate responses would name responses that are gone.
    Campaign().AddModalityMerging(MakeModalityMerging(
        *Campaign().GetModalityById(110), *Campaign().GetModalityById(111), *volumes[2]));

    CCmdRemoveDuplicateQuestion command(&Campaign(), kept, duplicate);
    EXPECT_EQ(command.GetName(), "remove duplicate response");
    SStepRecords records;
    ASSERT_TRUE(RunSteps(command, Campaign(), nullptr, &records, true));
    // "yes" pairs with "Yes"; "Maybe" and the response without caption pair with nothing.
    EXPECT_EQ(Matchings(), "Q10@1=6[1..*] Q10@2=5[2..*] R100@1=1[1..*]");
    EXPECT_EQ(Campaign().GetQuestionById(11), nullptr);
    for (const int id : {110, 111, 112})
        EXPECT_EQ(Campaign().GetModalityById(id), nullptr);
    EXPECT_EQ(Campaign().GetModalityMergingCount(), 0);
    const auto& info = dynamic_cast<const CCallBackInfoRemoveDuplicateQuestion&>(*records.AfterDo);
    EXPECT_EQ(info.KeptQuestionId, 10);
    EXPECT_EQ(info.RemovedQuestionId, 11);

    std::unique_ptr<CCallBackInfo> record;
    ASSERT_TRUE(command.Undo(record));
    EXPECT_EQ(Campaign().GetQuestionById(11), duplicate);
    EXPECT_EQ(duplicate->GetModalityCount(), 3);
    EXPECT_EQ(Campaign().GetModalityMergingCount(), 1);
}

TEST_F(DuplicateCommands, ADuplicateResponseIsMarkedDeletedAndItsMatchingsPass)
{
    CModality* yes = Campaign().GetModalityById(100);
    CModality* no = Campaign().GetModalityById(101);
    engine_test::MatchQuestion(*volumes[1], 10, 5);
    engine_test::MatchResponse(*volumes[1], 10, 101, 2);
    // Volume 3 matches both: the duplicate's matching there is dropped, not carried over.
    engine_test::MatchResponse(*volumes[3], 10, 100, 1);
    engine_test::MatchResponse(*volumes[3], 10, 101, 3);
    no->SetDeletionWaveId(NO_WAVE_ID);

    // Removed as of volume 2's wave: volume 1 keeps its matching of the duplicate, which ends
    // there now; volume 2 matches the kept response to what it matched the duplicate to.
    CCmdRemoveDuplicateModality command(&Campaign(), Campaign().GetWave(0), volumes[2], 0, yes, no);
    EXPECT_EQ(command.GetName(), "remove duplicate response");
    SStepRecords records;
    ASSERT_TRUE(RunSteps(command, Campaign(), nullptr, &records, true));
    EXPECT_EQ(Matchings(), "Q10@1=5[1..*] R100@2=2[2..*] R100@3=1[3..*] R101@1=2[1..1]");
    EXPECT_EQ(no->IsDeleted(), 1);
    EXPECT_EQ(no->GetDeletionWaveId(), 2); // the given volume's wave
    EXPECT_EQ(kept->FindModalityIndex(no), 1);
    const auto& info = dynamic_cast<const CCallBackInfoRemoveDuplicateModality&>(*records.AfterDo);
    EXPECT_EQ(info.SourceId, "2");
    EXPECT_EQ(info.Duplicate, no);

    std::unique_ptr<CCallBackInfo> record;
    ASSERT_TRUE(command.Undo(record));
    EXPECT_EQ(no->IsDeleted(), 0);
    EXPECT_EQ(no->GetDeletionWaveId(), NO_WAVE_ID);

    // Without a volume the given wave is the deletion wave.
    CCmdRemoveDuplicateModality withoutVolume(&Campaign(), Campaign().GetWave(2), nullptr, 0, yes,
                                              no);
    ASSERT_TRUE(RunSteps(withoutVolume, Campaign(), nullptr, nullptr, true));
    EXPECT_EQ(no->GetDeletionWaveId(), 3);
}

TEST_F(DuplicateCommands, NoMatchingPassesToAKeptItemWhereItIsRemoved)
{
    // The kept question is removed as of wave 2: the duplicate's matchings of volume 1 pass to
    // it up to volume 1, those of volume 3 go with the duplicate.
    kept->SetIsDeleted(1);
    kept->SetDeletionWaveId(2);
    engine_test::MatchQuestion(*volumes[1], 11, 6);
    engine_test::MatchResponse(*volumes[1], 11, 110, 1);
    engine_test::MatchQuestion(*volumes[3], 11, 8);
    engine_test::MatchResponse(*volumes[3], 11, 110, 4);
    CCmdRemoveDuplicateQuestion question(&Campaign(), kept, duplicate);
    ASSERT_TRUE(RunSteps(question, Campaign(), nullptr, nullptr, true));
    EXPECT_EQ(Matchings(), "Q10@1=6[1..1] R100@1=1[1..1]");
    std::unique_ptr<CCallBackInfo> record;
    ASSERT_TRUE(question.Undo(record));

    // The kept response "Yes" is removed as of wave 3: "No", removed as its duplicate, gives it
    // its matching of volume 1 up to volume 2 and none of volume 3.
    kept->SetIsDeleted(0);
    kept->SetDeletionWaveId(NO_WAVE_ID);
    for (int v = 1; v <= 3; ++v)
        while (volumes[v]->GetQuestionMatchingCount() > 0 ||
               volumes[v]->GetModalityMatchingCount() > 0) {
            if (volumes[v]->GetQuestionMatchingCount() > 0)
                volumes[v]->RemoveQuestionMatching(volumes[v]->GetQuestionMatching(0));
            else
                volumes[v]->RemoveModalityMatching(volumes[v]->GetModalityMatching(0));
        }
    CModality* yes = Campaign().GetModalityById(100);
    CModality* no = Campaign().GetModalityById(101);
    yes->SetIsDeleted(1);
    yes->SetDeletionWaveId(3);
    engine_test::MatchQuestion(*volumes[1], 10, 5);
    engine_test::MatchResponse(*volumes[1], 10, 101, 2);
    engine_test::MatchResponse(*volumes[3], 10, 101, 3);
    CCmdRemoveDuplicateModality response(&Campaign(), Campaign().GetWave(0), nullptr, 0, yes, no);
    ASSERT_TRUE(RunSteps(response, Campaign(), nullptr, nullptr, true));
    EXPECT_EQ(Matchings(), "Q10@1=5[1..*] R100@1=2[1..2]");
}

// Dropped on a response of a later wave's page, a duplicate is removed as of that wave: the
// earlier waves keep every matching they had, the duplicate's included, and from the wave on its
// matchings pass to the kept response where that has none. The duplicates window removes as of
// the first wave: every volume's matching passes then.
TEST_F(DuplicateCommands, ADuplicateRemovedAsOfAWaveLeavesTheEarlierWavesAsTheyWere)
{
    CModality* yes = Campaign().GetModalityById(100);
    CModality* no = Campaign().GetModalityById(101);
    engine_test::MatchQuestion(*volumes[1], 10, 5);
    struct SCase
    {
        const char* Name;
        // The ends of volume 1's matchings of "Yes" and "No" (0: none).
        int YesEnd;
        int NoEnd;
        int Wave; // removed as of
        const char* After;
    };
    const SCase cases[] = {
        // The road a user takes: "No" broken on wave 2, then dropped on "Yes" there.
        {"matched in wave 1 only", OPEN_END_ID, 1, 2,
         "Q10@1=5[1..*] R100@1=1[1..*] R101@1=2[1..1]"},
        {"inherited from wave 1 by the later waves", 1, OPEN_END_ID, 2,
         "Q10@1=5[1..*] R100@1=1[1..1] R100@2=2[2..*] R101@1=2[1..1]"},
        {"as of wave 3", 1, OPEN_END_ID, 3,
         "Q10@1=5[1..*] R100@1=1[1..1] R100@3=2[3..*] R101@1=2[1..2]"},
        {"the duplicates window", OPEN_END_ID, OPEN_END_ID, 1, "Q10@1=5[1..*] R100@1=1[1..*]"},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.Name);
        for (const int id : {100, 101})
            while (CModalityMatching* matching = volumes[1]->FindModalityMatching(id))
                ASSERT_TRUE(volumes[1]->RemoveModalityMatching(matching));
        engine_test::MatchResponse(*volumes[1], 10, 100, 1);
        volumes[1]->FindModalityMatching(100)->SetEndVolumeId(each.YesEnd);
        engine_test::MatchResponse(*volumes[1], 10, 101, 2);
        volumes[1]->FindModalityMatching(101)->SetEndVolumeId(each.NoEnd);
        CVolume* shown = each.Wave == 1 ? nullptr : volumes[each.Wave];
        CCmdRemoveDuplicateModality command(&Campaign(), Campaign().GetWave(each.Wave - 1), shown,
                                            0, yes, no);
        ASSERT_TRUE(RunSteps(command, Campaign(), nullptr, nullptr, true));
        EXPECT_EQ(Matchings(), QString::fromLatin1(each.After));
        EXPECT_EQ(no->GetDeletionWaveId(), each.Wave);
        std::unique_ptr<CCallBackInfo> record;
        ASSERT_TRUE(command.Undo(record));
    }
}

// Wave 1's volume matches "Yes" there only and "No" on; wave 2 holds Online and Phone, both
// inheriting from it. "No" dropped on "Yes" on wave 2's page, from either volume's row: what each
// volume held is read before anything changes, so that both volumes match "Yes" to the answer
// "No" had, and wave 1 keeps both matchings as they were.
TEST(DuplicateOnAWaveOfTwoVolumes, BothVolumesInheritingTheDuplicatesMatchingMatchTheKeptResponse)
{
    CTestWaveApp app;
    CCampaign& c = *app.Campaign;
    c.AddLanguage(MakeLanguage(kLanguage, 1, QStringLiteral("English"), QString()));
    CVolume* first = engine_test::AddVolume(c, *engine_test::AddWave(c, 1), 1, {1}, {2});
    CWave* second = engine_test::AddWave(c, 2);
    CVolume* online = engine_test::AddVolume(c, *second, 2, {1}, {2}, 1);
    CVolume* phone = engine_test::AddVolume(c, *second, 3, {1}, {2}, 1);
    online->SetName(QStringLiteral("Online"));
    phone->SetName(QStringLiteral("Phone"));
    CQuestion* question =
        engine_test::AddQuestion(c, 10, QStringLiteral("Q1"), QStringLiteral("Brand"), 1);
    engine_test::AddResponses(c, *question, 100, {"Yes", "No"});
    CModality* yes = c.GetModalityById(100);
    CModality* no = c.GetModalityById(101);
    engine_test::MatchQuestion(*first, 10, 5);
    engine_test::MatchResponse(*first, 10, 100, 1);
    first->FindModalityMatching(100)->SetEndVolumeId(1);
    engine_test::MatchResponse(*first, 10, 101, 2);
    ASSERT_TRUE(KeepsItsReferences(c));
    const QString before = MatchingsText(c);
    ASSERT_EQ(before, "Q10@1=5[1..*] R100@1=1[1..1] R101@1=2[1..*]");

    for (CVolume* shown : {online, phone}) {
        SCOPED_TRACE(shown->GetName().toStdString());
        CCmdRemoveDuplicateModality command(&c, second, shown, 10, yes, no);
        ASSERT_TRUE(RunSteps(command, c, nullptr, nullptr, true));
        EXPECT_EQ(MatchingsText(c),
                  "Q10@1=5[1..*] R100@1=1[1..1] R100@2=2[2..*] R100@3=2[3..*] R101@1=2[1..1]");
        for (const CVolume* volume : {online, phone}) {
            const CModalityMatching* kept =
                volume->FindModalityMatchingInherited(100, volume->GetVolumeId());
            ASSERT_NE(kept, nullptr) << volume->GetName().toStdString();
            EXPECT_EQ(kept->GetModalitySourceId(), "2");
            EXPECT_EQ(volume->FindModalityMatchingInherited(101, volume->GetVolumeId()), nullptr);
        }
        EXPECT_EQ(no->GetDeletionWaveId(), 2);
        EXPECT_TRUE(KeepsItsReferences(c));
        std::unique_ptr<CCallBackInfo> record;
        ASSERT_TRUE(command.Undo(record));
        ASSERT_EQ(MatchingsText(c), before);
    }
}

} // namespace

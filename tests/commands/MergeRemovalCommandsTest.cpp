// A merge of responses removes the merged response as of the wave it was made on; the merging
// record says why. When that wave's volume is unreconciled, or removed with or without its wave,
// the merging stays with the removal: it stays in an unreconciled volume, and goes to the volume
// where the removal now holds, so that the wave showing the removed response shows it merged.

#include "CommandTestSupport.h"
#include "EngineFixtures.h"

#include "app/WaveApp.h"
#include "commands/MetaCmd.h"
#include "commands/PropertyCommands.h"
#include "commands/QuestionCommands.h"
#include "commands/UnreconcileCommands.h"
#include "commands/WaveCommands.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "res/StringIds.h"
#include "storage/DBAccessDAO.h"

#include <QTemporaryDir>

#include <functional>

using namespace pelko_wave;
using namespace engine_test;
using command_test::KeepsItsReferences;

namespace {

constexpr int kQuestion = 10;
constexpr int kMaster = 100; // "Yes", the response merged into
constexpr int kChild = 101;  // "Maybe", the response merged

class MergeRemovalTest : public CCommandTest
{
protected:
    // Waves 1, 2, ... with the numbers of volumes given (volume ids 1, 2, ... in campaign order),
    // every volume after the first inheriting from volume 1. Question 10 and its responses
    // "Yes" (100) and "Maybe" (101) first appear in volume 1, matched there for good.
    void Build(const std::vector<int>& volumesPerWave)
    {
        int volumeId = 0;
        for (size_t w = 0; w < volumesPerWave.size(); ++w) {
            CWave* wave = AddWave(Campaign(), int(w) + 1);
            for (int v = 0; v < volumesPerWave[w]; ++v) {
                ++volumeId;
                CVolume* volume =
                    AddVolume(Campaign(), *wave, volumeId, {1}, {1}, volumeId == 1 ? -1 : 1);
                volume->SetStatus(VOLUME_RECONCILED);
            }
        }
        CQuestion* question =
            AddQuestion(Campaign(), kQuestion, QStringLiteral("Q10"), QStringLiteral("Ten"), 1);
        AddResponse(Campaign(), *question, kMaster, QStringLiteral("Yes"));
        AddResponse(Campaign(), *question, kChild, QStringLiteral("Maybe"));
        CVolume& first = *Campaign().FindVolume(1);
        MatchQuestion(first, kQuestion, 5);
        MatchResponse(first, kQuestion, kMaster, 1);
        MatchResponse(first, kQuestion, kChild, 2);
    }

    // Merges "Maybe" into "Yes" in the volume as the reconciliation page does, as one step: its
    // matching ends before the volume's wave, it is removed as of that wave, and the merging is
    // made.
    void MergeIn(int volumeId)
    {
        CVolume* volume = Campaign().FindVolume(volumeId);
        ASSERT_TRUE(volume);
        CModality* child = Campaign().GetModalityById(kChild);
        CModality* master = Campaign().GetModalityById(kMaster);
        Campaign().FindVolume(1)->FindModalityMatching(kChild)->SetEndVolumeId(1);
        auto merge = std::make_unique<CMetaCmd>(IDS_MERGE_RESPONSES);
        merge->AddCmd(std::make_unique<CCmdChangeModality>(&Campaign(), child,
                                                           MODALITY_PROP_IS_DELETED, CValue(true)));
        merge->AddCmd(std::make_unique<CCmdChangeModality>(
            &Campaign(), child, MODALITY_PROP_DELETION_WAVE, CValue(int(volume->GetWaveId()))));
        merge->AddCmd(std::make_unique<CCmdMergeModalities>(&Campaign(), volume, master, child));
        ASSERT_TRUE(Execute(std::move(merge)));
    }

    // The campaign's mergings, "child>master@volume", and a response's removal, "flag/wave"
    // ("0/-" when removed as of no wave, "gone" when the response left the campaign).
    QStringList Mergings()
    {
        QStringList texts;
        for (int i = 0; i < Campaign().GetModalityMergingCount(); ++i) {
            const CModalityMerging& merging = *Campaign().GetModalityMerging(i);
            texts << QStringLiteral("%1>%2@%3")
                         .arg(merging.GetChildModalityId())
                         .arg(merging.GetMasterModalityId())
                         .arg(merging.GetMergeVolumeId());
        }
        texts.sort();
        return texts;
    }
    QString Removal(int modalityId)
    {
        const CModality* response = Campaign().GetModalityById(modalityId);
        if (!response)
            return QStringLiteral("gone");
        const int wave = response->GetDeletionWaveId();
        return QStringLiteral("%1/%2")
            .arg(response->IsDeleted())
            .arg(wave == NO_WAVE_ID ? QStringLiteral("-") : QString::number(wave));
    }
};

// One road that takes the merge's volume back or away, on a campaign of its own.
struct SRoad
{
    const char* Name;
    std::vector<int> VolumesPerWave;
    int MergeVolume;
    // Changes to the campaign before the merge, if any.
    std::function<void(CCampaign&)> Setup;
    std::function<std::unique_ptr<CCmdVirtual>(CCampaign*)> Command;
    // The mergings left, and the merged response's and the master's removals.
    QStringList Mergings;
    QString ChildRemoval;
    QString MasterRemoval = QStringLiteral("0/-");
};

void PrintTo(const SRoad& road, std::ostream* out)
{
    *out << road.Name;
}

std::function<std::unique_ptr<CCmdVirtual>(CCampaign*)> RemoveWave(int waveId)
{
    return [waveId](CCampaign* campaign) -> std::unique_ptr<CCmdVirtual> {
        return MakeRemoveWaveCmd(campaign, waveId);
    };
}

std::function<std::unique_ptr<CCmdVirtual>(CCampaign*)> RemoveVolume(int volumeId)
{
    return [volumeId](CCampaign* campaign) -> std::unique_ptr<CCmdVirtual> {
        return std::make_unique<CCmdRemoveVolume>(campaign, volumeId);
    };
}

std::function<std::unique_ptr<CCmdVirtual>(CCampaign*)> Unreconcile(int volumeId)
{
    return [volumeId](CCampaign* campaign) -> std::unique_ptr<CCmdVirtual> {
        return std::make_unique<CCmdUnreconcileVolume>(campaign, volumeId, false);
    };
}

class MergeRemovalRoads : public MergeRemovalTest, public ::testing::WithParamInterface<SRoad>
{
};

// Each road once done, then undone and redone twice: every Undo gives back exactly the campaign
// before the road, every Redo the one after it.
TEST_P(MergeRemovalRoads, TheMergeStaysWithTheRemovalItCaused)
{
    const SRoad& road = GetParam();
    Build(road.VolumesPerWave);
    if (road.Setup)
        road.Setup(Campaign());
    ASSERT_NO_FATAL_FAILURE(MergeIn(road.MergeVolume));
    ASSERT_EQ(Mergings(), QStringList(QStringLiteral("101>100@%1").arg(road.MergeVolume)));

    ASSERT_TRUE(ExecuteAndCycle(road.Command(&Campaign())));
    EXPECT_EQ(Mergings(), road.Mergings);
    EXPECT_EQ(Removal(kChild), road.ChildRemoval);
    EXPECT_EQ(Removal(kMaster), road.MasterRemoval);
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
}

// The master first appears in volume 2 and is matched there alone.
void MasterOfVolume2(CCampaign& campaign)
{
    campaign.GetModalityById(kMaster)->SetAppearanceVolumeId(2);
    campaign.FindVolume(1)->RemoveModalityMatching(kMaster);
    MatchResponse(*campaign.FindVolume(2), kQuestion, kMaster, 1);
}

// The master removed as of wave 3.
void MasterRemovedAsOfWave3(CCampaign& campaign)
{
    campaign.GetModalityById(kMaster)->SetIsDeleted(1);
    campaign.GetModalityById(kMaster)->SetDeletionWaveId(3);
}

// clang-format off
const SRoad kRoads[] = {
    // Wave 2 removed: the removal moves to wave 3, and the merging to its volume.
    {"RemoveWave", {1, 1, 1}, 2, {}, RemoveWave(2), {"101>100@3"}, "1/3"},
    // Both volumes of wave 2 removed, the merge's last: the merging passes the first on its way.
    {"RemoveWaveOfTwoVolumes", {1, 2, 1}, 3, {}, RemoveWave(2), {"101>100@4"}, "1/3"},
    {"RemoveWaveOfTwoVolumesMergedInTheFirst", {1, 2, 1}, 2, {}, RemoveWave(2), {"101>100@4"},
     "1/3"},
    // Wave 3 has no volume yet: the removal moves to it, the merging to the first volume from
    // there on, wave 4's (volume 3).
    {"RemoveWaveBeforeAnEmptyWave", {1, 1, 0, 1}, 2, {}, RemoveWave(2), {"101>100@3"}, "1/3"},
    // No wave after it: the removal and the merging go.
    {"RemoveTheLastWave", {1, 1}, 2, {}, RemoveWave(2), {}, "0/-"},
    // The master removed as of wave 3 stays so; the merge made when it stood stays too.
    {"RemoveWaveWhoseNextRemovesTheMaster", {1, 1, 1}, 2, MasterRemovedAsOfWave3, RemoveWave(2),
     {"101>100@3"}, "1/3", "1/3"},
    // The master goes with the volume it first appeared in: no merging into it is left.
    {"RemoveWaveThatTheMasterGoesWith", {1, 1, 1}, 2, MasterOfVolume2, RemoveWave(2), {}, "1/3",
     "gone"},
    // The volume alone: the response stays removed as of wave 2, which keeps no volume; the
    // merging goes to the first volume from there on, the next wave's, where it is when wave 2
    // goes later.
    {"RemoveVolume", {1, 1, 1}, 2, {}, RemoveVolume(2), {"101>100@3"}, "1/2"},
    // Another volume of the wave is left: the merging goes to it.
    {"RemoveTheSecondVolumeOfAWave", {1, 2, 1}, 3, {}, RemoveVolume(3), {"101>100@2"}, "1/2"},
    {"RemoveTheLastVolumeOfTheLastWave", {1, 1}, 2, {}, RemoveVolume(2), {}, "1/2"},
    // Unreconciled, the volume keeps the merging with the removal.
    {"Unreconcile", {1, 1, 1}, 2, {}, Unreconcile(2), {"101>100@2"}, "1/2"},
    {"UnreconcileTheSecondVolumeOfAWave", {1, 2, 1}, 3, {}, Unreconcile(3), {"101>100@3"}, "1/2"},
    {"UnreconcileTheVolumeTheMasterGoesWith", {1, 1, 1}, 2, MasterOfVolume2, Unreconcile(2), {},
     "1/2", "gone"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(MergeRemovalTest, MergeRemovalRoads, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<SRoad>& info) {
                             return std::string(info.param.Name);
                         });

// A merging that removed nothing (its response is not removed as of the volume's wave) goes with
// the volume's reconciliation, as the volume's other mergings do.
TEST_F(MergeRemovalTest, AMergingThatRemovedNothingGoesWithTheVolume)
{
    Build({1, 1, 1});
    ASSERT_TRUE(Execute(std::make_unique<CCmdMergeModalities>(&Campaign(), Campaign().FindVolume(2),
                                                              Campaign().GetModalityById(kMaster),
                                                              Campaign().GetModalityById(kChild))));
    ASSERT_TRUE(ExecuteAndCycle(std::make_unique<CCmdUnreconcileVolume>(&Campaign(), 2, false)));
    EXPECT_TRUE(Mergings().isEmpty());
    ASSERT_TRUE(m_history.Undo());
    ASSERT_TRUE(ExecuteAndCycle(MakeRemoveWaveCmd(&Campaign(), 2)));
    EXPECT_TRUE(Mergings().isEmpty());
    EXPECT_EQ(Removal(kChild), QStringLiteral("0/-"));
}

// Volume 2 removed, then wave 2 that it left empty: the merging, which waited in wave 3's volume,
// is where the removal comes to.
TEST_F(MergeRemovalTest, AMergingThatWaitedInTheNextWaveMeetsItsRemovalThere)
{
    Build({1, 1, 1});
    ASSERT_NO_FATAL_FAILURE(MergeIn(2));
    ASSERT_TRUE(ExecuteAndCycle(std::make_unique<CCmdRemoveVolume>(&Campaign(), 2)));
    ASSERT_TRUE(ExecuteAndCycle(MakeRemoveWaveCmd(&Campaign(), 2)));
    EXPECT_EQ(Mergings(), QStringList(QStringLiteral("101>100@3")));
    EXPECT_EQ(Removal(kChild), QStringLiteral("1/3"));
}

// The moved merging is written to the campaign file and read back from it, both into a new file
// and over the file that held it in the volume removed.
TEST_F(MergeRemovalTest, AMovedMergingIsSavedAndReadBack)
{
    Build({1, 1, 1});
    ASSERT_NO_FATAL_FAILURE(MergeIn(2));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("merge.duv"));
    CDBAccessDAO storage;
    storage.SetFilePath(path);
    ASSERT_TRUE(storage.CreateDatabase() && storage.Save(Campaign()))
        << qPrintable(storage.GetErrorText());
    ASSERT_TRUE(Execute(MakeRemoveWaveCmd(&Campaign(), 2)));
    ASSERT_EQ(Mergings(), QStringList(QStringLiteral("101>100@3")));
    ASSERT_TRUE(storage.Save(Campaign())) << qPrintable(storage.GetErrorText());
    storage.Close();
    EXPECT_TRUE(command_test::CheckCampaignFile(path).isEmpty());

    const auto read = [](const QString& file, QStringList& mergings, QString& removal) {
        CCampaign loaded;
        CDBAccessDAO reader;
        SLoadCampaignRecord record;
        record.Campaign = &loaded;
        record.DBAccess = &reader;
        record.Path = file;
        ASSERT_TRUE(LoadCampaign(record)) << qPrintable(reader.GetErrorText());
        reader.Close();
        for (int i = 0; i < loaded.GetModalityMergingCount(); ++i) {
            const CModalityMerging& merging = *loaded.GetModalityMerging(i);
            mergings << QStringLiteral("%1>%2@%3")
                            .arg(merging.GetChildModalityId())
                            .arg(merging.GetMasterModalityId())
                            .arg(merging.GetMergeVolumeId());
        }
        const CModality* child = loaded.GetModalityById(kChild);
        ASSERT_TRUE(child);
        removal = QStringLiteral("%1/%2").arg(child->IsDeleted()).arg(child->GetDeletionWaveId());
    };
    const QString copy = folder.filePath(QStringLiteral("copy.duv"));
    ASSERT_FALSE(command_test::SaveAndReload(Campaign(), copy).isEmpty());
    for (const QString& file : {path, copy}) {
        SCOPED_TRACE(file.toStdString());
        QStringList mergings;
        QString removal;
        ASSERT_NO_FATAL_FAILURE(read(file, mergings, removal));
        EXPECT_EQ(mergings, QStringList(QStringLiteral("101>100@3")));
        EXPECT_EQ(removal, QStringLiteral("1/3"));
    }
}

} // namespace

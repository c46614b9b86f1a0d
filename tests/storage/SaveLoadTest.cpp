/*
 * Round-trip tests for campaign files. Each test builds the full sample campaign with
 * MakeFullCampaign, writes it with CreateAndSave or SaveInto, and reads it back with Load. It then
 * compares StoredDump texts through SameDump, or checks the file directly with SQL through
 * QueryRaw and ExecuteRaw. An empty QString from a save helper is taken as success. The tests
 * cover byte-identical re-saves, removals of every object kind, ordering, dates, method lists,
 * version-dependent columns, and saves that fail or must not write.
 */
#include "StorageTestSupport.h"

#include "model/ReferenceData.h"
#include "questionnaire/Questionnaire.h"
#include "storage/DBAccessDAO.h"

#include <algorithm>
#include <functional>
#include <iterator>

using namespace pelko_wave;
using namespace storage_test;

namespace {

// Adds nothing to CStorageTest; FilePath, Load, the save helpers and m_windows all come from the
// base fixture.
class SaveLoad : public CStorageTest
{
};

// The dump of what was read must equal the dump of what was saved, so any field that is lost or
// altered by storage shows up as a dump difference.
TEST_F(SaveLoad, EveryRecordKindReadsBackEqual)
{
    const auto campaign = MakeFullCampaign(FilePath());
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameDump(StoredDump(*loaded), StoredDump(*campaign)));
    // Any prompt collected while saving or loading fails the test, and the prompt texts are
    // printed in the failure message.
    EXPECT_TRUE(m_windows.Prompts.isEmpty()) << m_windows.Prompts.join('\n').toStdString();
}

// A campaign file keeps a language's name and not its abbreviation: every language a source
// brought in, those the system knows no name of included, reads back with the name and the
// abbreviation it had.
TEST_F(SaveLoad, EveryLanguageReadsBackWithItsNameAndAbbreviation)
{
    // The source gives eight languages a hexadecimal id and three only a name: a script-tagged
    // tag, a private-use tag and a plain word.
    const QByteArray document = R"(<xml><mdm:metadata xmlns:mdm="urn:x">
 <languages base="EN-GB"><language name="EN-GB" id="0809"/><language name="XH" id="0434"/>
  <language name="ZU-ZA" id="1000"/><language name="OR" id="0448"/>
  <language name="KN-IN" id="044B"/><language name="ML" id="044C"/><language name="AS" id="044D"/>
  <language name="MR-IN" id="044E"/><language name="pa-Arab-PK"/><language name="x-klingon"/>
  <language name="German"/></languages>
 <definition><variable id="a" name="A" type="2"/></definition></mdm:metadata></xml>)";
    qnr::CQuestionnaire questionnaire;
    // The reader's error text is printed if the buffer is rejected, since nothing after this point
    // can run.
    ASSERT_TRUE(questionnaire.ReadBuffer(document, qnr::DataBaseDimensions, 2057))
        << qPrintable(questionnaire.GetLastError());
    const auto campaign = MakeFullCampaign(FilePath());
    // The source's languages are copied into the campaign before the first save, so they go
    // through the same write and read as every other record.
    AddQuestionnaireLanguages(*campaign, questionnaire);
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameDump(StoredDump(*loaded), StoredDump(*campaign)));

    struct SCase
    {
        int id; // 0: the reader's own id for the language
        const char* name;
        const char* abbreviation;
    };
    // Entry i describes the source's language i. The first id, 2057, is 0x0809, the id the source
    // gives EN-GB.
    const SCase cases[] = {
        {2057, "English (United Kingdom)", "ENG"},
        {0x0434, "Xhosa (South Africa)", "XHO"},
        {0x1000, "Zulu (South Africa)", "ZUL"},
        {0x0448, "Odia (India)", "ORI"},
        {0x044B, "Kannada (India)", "KAN"},
        {0x044C, "Malayalam (India)", "MAL"},
        {0x044D, "Assamese (India)", "ASM"},
        {0x044E, "Marathi (India)", "MAR"},
        {0, "Punjabi (Arabic, Pakistan)", "PAN"},
        {0, "x-klingon", "XKL"},
        {0, "German", "DEU"},
    };
    // The source's languages in its order.
    ASSERT_EQ(questionnaire.GetLanguageCount(), int(std::size(cases)));
    // A language with no id in the source gets one from the reader, so that id is only used for
    // the lookup and not compared.
    for (int i = 0; i < questionnaire.GetLanguageCount(); ++i) {
        const SCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const int id = questionnaire.GetLanguage(i)->GetId();
        if (c.id != 0) {
            EXPECT_EQ(id, c.id);
        }
        // The lookup goes through the loaded campaign, so name and abbreviation come from the file
        // and not from the campaign held in memory.
        const CLanguage* language = loaded->FindLanguage(id);
        ASSERT_NE(language, nullptr);
        EXPECT_EQ(language->GetLanguageName(), QLatin1String(c.name));
        EXPECT_EQ(language->GetLanguageAbbreviation(), QLatin1String(c.abbreviation));
    }
}

// Saving twice with no change must leave the file byte for byte the same. The same holds for a
// campaign that was read back, so reading introduces no difference that a save would write.
TEST_F(SaveLoad, SecondSaveWithoutChangesLeavesTheFileAsItWas)
{
    const auto campaign = MakeFullCampaign(FilePath());
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    const QByteArray saved = FileBytes(FilePath());

    ASSERT_EQ(SaveInto(*campaign, FilePath()), QString());
    EXPECT_EQ(FileBytes(FilePath()), saved);

    // The campaign as read back saves the same.
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(SaveInto(*loaded, FilePath()), QString());
    EXPECT_EQ(FileBytes(FilePath()), saved);
}

// One removal of each kind of object; each leaves the model consistent, as the commands do.
struct SRemoval
{
    // Shown by SCOPED_TRACE and used as the file name, so each removal gets its own file.
    const char* Name;
    // Changes the campaign in place; it must leave references consistent, or the foreign key check
    // fails.
    std::function<void(CCampaign&)> Remove;
};

// Takes a response out of the campaign, out of its question, out of every volume's matchings and
// out of every merging that names it as master or child. The id must name a response of the
// campaign, because the removed object is read straight away.
void RemoveModalityEverywhere(CCampaign& campaign, int modalityId)
{
    const std::unique_ptr<CModality> modality = campaign.RemoveModality(modalityId);
    if (CQuestion* question = campaign.GetQuestionById(modality->GetQuestionId()))
        question->RemoveModality(modalityId);
    for (int w = 0; w < campaign.GetWaveCount(); ++w) {
        for (int v = 0; v < campaign.GetWave(w)->GetVolumeCount(); ++v)
            campaign.GetWave(w)->GetVolume(v)->RemoveModalityMatching(modalityId);
    }
    // Runs backwards because each removal shifts the later entries down; a forward loop would skip
    // the merging that follows a removed one.
    for (int i = campaign.GetModalityMergingCount() - 1; i >= 0; --i) {
        const CModalityMerging& merging = *campaign.GetModalityMerging(i);
        if (merging.GetMasterModalityId() == modalityId ||
            merging.GetChildModalityId() == modalityId)
            campaign.RemoveModalityMerging(merging.GetMergeVolumeId(),
                                           merging.GetMasterModalityId(),
                                           merging.GetChildModalityId());
    }
}

// Takes a volume out of its wave and out of the tree, and moves what first appeared in it to
// the first volume.
void RemoveVolume(CCampaign& campaign, int volumeId)
{
    // The volume must belong to a wave, since both the wave and the removed volume are used
    // without a check.
    CWave* wave = campaign.FindWaveByVolume(volumeId);
    const std::unique_ptr<CVolume> volume = wave->RemoveVolume(volumeId);
    // Detaches the volume from its parent in the volume tree as well as from its wave.
    if (volume->GetParent())
        volume->GetParent()->RemoveChildVolume(volumeId);
    // Collects the mergings of this volume; they are dropped when the function returns.
    std::vector<std::unique_ptr<CModalityMerging>> mergings;
    campaign.RemoveModalityMergingsOfVolume(volumeId, mergings);
    // Questions and responses that first appeared in the removed volume are reassigned to volume
    // 1, so no appearance id points at a missing volume.
    for (int q = 0; q < campaign.GetQuestionCount(); ++q) {
        if (campaign.GetQuestion(q)->GetAppearanceVolumeId() == volumeId)
            campaign.GetQuestion(q)->SetAppearanceVolumeId(1);
    }
    for (int m = 0; m < campaign.GetModalityCount(); ++m) {
        if (campaign.GetModality(m)->GetAppearanceVolumeId() == volumeId)
            campaign.GetModality(m)->SetAppearanceVolumeId(1);
    }
}

// The ids refer to objects built by MakeFullCampaign; each entry removes one kind of object from a
// fresh campaign.
const SRemoval kRemovals[] = {
    {"wave without volumes", [](CCampaign& c) { c.RemoveWave(5); }},
    {"wave with volumes",
     [](CCampaign& c) {
         // Wave 2's volumes 3, 4 and 5 go first, so the wave is empty when it is removed.
         RemoveVolume(c, 3);
         RemoveVolume(c, 4);
         RemoveVolume(c, 5);
         c.RemoveWave(2);
     }},
    {"volume", [](CCampaign& c) { RemoveVolume(c, 3); }},
    {"question",
     [](CCampaign& c) {
         // Question 13 is removed after its response 105 and its matching in volume 3, so no row
         // still refers to it.
         RemoveModalityEverywhere(c, 105);
         c.FindVolume(3)->RemoveQuestionMatching(13);
         c.RemoveQuestion(13);
     }},
    {"response", [](CCampaign& c) { RemoveModalityEverywhere(c, 104); }},
    {"question matching", [](CCampaign& c) { c.FindVolume(2)->RemoveQuestionMatching(12); }},
    {"response matching", [](CCampaign& c) { c.FindVolume(1)->RemoveModalityMatching(101); }},
    {"question caption", [](CCampaign& c) { c.GetQuestionById(12)->RemoveCaption(1036); }},
    {"response caption", [](CCampaign& c) { c.GetModalityById(100)->RemoveCaption(1036); }},
    {"language", [](CCampaign& c) { c.RemoveLanguage(1036); }},
    {"question class", [](CCampaign& c) { c.RemoveQuestionClass(8); }},
    {"version", [](CCampaign& c) { c.RemoveVersion(4); }},
    {"merging", [](CCampaign& c) { c.RemoveModalityMerging(2, 100, 101); }},
};

// Each removal starts from a newly saved full campaign, so the removals do not affect one another.
TEST_F(SaveLoad, RemovedObjectsOfEveryKindStayRemoved)
{
    for (const SRemoval& removal : kRemovals) {
        SCOPED_TRACE(removal.Name);
        const QString path = FilePath(QString::fromLatin1(removal.Name) + QStringLiteral(".duv"));
        const auto campaign = MakeFullCampaign(path);
        ASSERT_EQ(CreateAndSave(*campaign, path), QString());
        const QString before = StoredDump(*campaign);
        removal.Remove(*campaign);
        // Fails if the removal changed nothing, so an entry whose ids match no object cannot pass
        // without testing anything.
        ASSERT_NE(StoredDump(*campaign), before);
        ASSERT_EQ(SaveInto(*campaign, path), QString());
        const auto loaded = Load(path);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(SameDump(StoredDump(*loaded), StoredDump(*campaign)));
        EXPECT_EQ(QueryRaw(path, QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check")),
                  0);
    }
    EXPECT_TRUE(m_windows.Prompts.isEmpty()) << m_windows.Prompts.join('\n').toStdString();
}

TEST_F(SaveLoad, VolumeTakenOutAndPutBackReadsBackInItsWavesOrder)
{
    const auto campaign = MakeFullCampaign(FilePath());
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    // Volume 3 goes to the end of its wave, behind 4 and 5, while its row stays first.
    CWave* wave = campaign->FindWave(2);
    // Moves volume 3 to the end of the wave's list; its row in the file was written first, so the
    // wave's order has to come from more than row order.
    wave->AddVolume(wave->RemoveVolume(3));
    ASSERT_EQ(wave->GetVolume(2)->GetVolumeId(), 3);
    ASSERT_EQ(SaveInto(*campaign, FilePath()), QString());
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameDump(StoredDump(*loaded), StoredDump(*campaign)));
}

// Orders are properties the user may set, so two questions, or two responses of a question, can
// share one. Reading keeps every order and the sequence of the rows; putting each in by its order
// pushed the earlier ones up and moved a question to the end of the campaign.
TEST_F(SaveLoad, EqualOrdersReadBackUnchanged)
{
    // The first loop makes questions 0 and 1, 2 and 3, and so on share an order.
    const auto campaign = MakeFullCampaign(FilePath());
    // Ties in the model: each question takes the order of the one after it, each response the
    // order of the one before it, so that the response sequence differs from the order in which
    // the responses were added.
    for (int q = 0; q + 1 < campaign->GetQuestionCount(); q += 2)
        campaign->GetQuestion(q)->SetOrder(campaign->GetQuestion(q + 1)->GetOrder());
    // Every response gets order 4 and the sequence is reversed, so only the stored sequence can
    // tell the responses apart.
    for (int q = 0; q < campaign->GetQuestionCount(); ++q) {
        CQuestion& question = *campaign->GetQuestion(q);
        std::vector<CModality*> sequence = question.GetModalities();
        std::reverse(sequence.begin(), sequence.end());
        for (CModality* response : sequence)
            response->SetModalityOrder(4);
        // The setter reports whether the sequence was accepted; a rejected one would leave nothing
        // to test.
        ASSERT_TRUE(question.SetModalitySequence(sequence));
    }
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameDump(StoredDump(*loaded), StoredDump(*campaign)));

    // Ties made in the file: every question of order 7, every response of order 3.
    ExecuteRaw(FilePath(), QStringLiteral("UPDATE Questions SET \"Order\" = 7"));
    // These ties are written straight into the file after the save, so the reader meets orders the
    // model never produced.
    ExecuteRaw(FilePath(), QStringLiteral("UPDATE Modalities SET ModalityOrder = 3"));
    // Questions and responses are compared by position with the campaign, so reading must keep the
    // sequence and not sort by the tied orders.
    loaded = Load();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetQuestionCount(), campaign->GetQuestionCount());
    for (int q = 0; q < loaded->GetQuestionCount(); ++q) {
        const CQuestion& question = *loaded->GetQuestion(q);
        EXPECT_EQ(question.GetOrder(), 7) << question.GetQuestionId();
        EXPECT_EQ(question.GetQuestionId(), campaign->GetQuestion(q)->GetQuestionId());
        for (int r = 0; r < question.GetModalityCount(); ++r) {
            EXPECT_EQ(question.GetModality(r)->GetModalityOrder(), 3);
            EXPECT_EQ(question.GetModality(r)->GetModalityId(),
                      campaign->GetQuestion(q)->GetModality(r)->GetModalityId());
        }
    }
}

// Renaming and saving again must update the single Campaigns row in place.
TEST_F(SaveLoad, CampaignRowIsEditedNeverAdded)
{
    const auto campaign = MakeFullCampaign(FilePath());
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    campaign->SetName(QStringLiteral("Renamed"));
    ASSERT_EQ(SaveInto(*campaign, FilePath()), QString());
    EXPECT_EQ(QueryRaw(FilePath(), QStringLiteral("SELECT count(*) FROM Campaigns")), 1);
    // Load is dereferenced without a check; the assertions above make a failed load unlikely at
    // this point.
    EXPECT_EQ(Load()->GetName(), QStringLiteral("Renamed"));
}

// A matching whose end volume is -1 is deleted from the file on save and does not come back on
// load.
TEST_F(SaveLoad, MatchingsEndingAtMinusOneLeaveNoRow)
{
    const auto campaign = MakeFullCampaign(FilePath());
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    campaign->FindVolume(1)->FindQuestionMatching(12)->SetEndVolumeId(-1);
    campaign->FindVolume(1)->FindModalityMatching(101)->SetEndVolumeId(-1);
    ASSERT_EQ(SaveInto(*campaign, FilePath()), QString());
    EXPECT_EQ(QueryRaw(FilePath(), QStringLiteral("SELECT count(*) FROM QuestionMatchings "
                                                  "WHERE QuestionID = 12 AND VolumeID = 1")),
              0);
    EXPECT_EQ(QueryRaw(FilePath(), QStringLiteral("SELECT count(*) FROM ModalityMatchings "
                                                  "WHERE ModalityID = 101 AND VolumeID = 1")),
              0);
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->FindVolume(1)->FindQuestionMatching(12));
    EXPECT_FALSE(loaded->FindVolume(1)->FindModalityMatching(101));
}

// Dates are stored as text with milliseconds, in the form shown in the query.
TEST_F(SaveLoad, DatesRoundTripAndAClearedDateIsNull)
{
    const auto campaign = MakeFullCampaign(FilePath());
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    EXPECT_EQ(QueryRaw(FilePath(), QStringLiteral("SELECT count(*) FROM Waves WHERE WaveID = 1 "
                                                  "AND WaveStart = '2024-03-01T08:30:15.250'")),
              1);
    // Stored dates sort as the dates do.
    EXPECT_EQ(QueryRaw(FilePath(), QStringLiteral("SELECT WaveID FROM Waves "
                                                  "WHERE WaveStart IS NOT NULL ORDER BY WaveStart "
                                                  "DESC LIMIT 1")),
              2);
    // In the full campaign, wave 2 has no end date, and that is stored as NULL.
    EXPECT_EQ(QueryRaw(FilePath(), QStringLiteral("SELECT count(*) FROM Waves WHERE WaveID = 2 "
                                                  "AND WaveEnd IS NULL")),
              1);

    // A default QDateTime is null; saving it must clear the column rather than keep the old end
    // date.
    campaign->FindWave(1)->SetWaveEnd(QDateTime());
    ASSERT_EQ(SaveInto(*campaign, FilePath()), QString());
    EXPECT_EQ(QueryRaw(FilePath(), QStringLiteral("SELECT count(*) FROM Waves WHERE WaveID = 1 "
                                                  "AND WaveEnd IS NULL")),
              1);
    EXPECT_TRUE(Load()->FindWave(1)->GetWaveEnd().isNull());
}

// Volume 1's lists are stored as written, duplicates included (1;1;2), and volume 2's empty list
// is stored as an empty string, not NULL.
TEST_F(SaveLoad, MethodListsAreStoredAsIdsSeparatedBySemicolons)
{
    const auto campaign = MakeFullCampaign(FilePath());
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    EXPECT_EQ(QueryRaw(FilePath(), QStringLiteral("SELECT count(*) FROM Volumes WHERE VolumeID = 1 "
                                                  "AND ResponseMatchingMethods = '0;2;5' AND "
                                                  "QuestionMatchingMethods = '1;1;2'")),
              1);
    EXPECT_EQ(QueryRaw(FilePath(), QStringLiteral("SELECT count(*) FROM Volumes WHERE VolumeID = 2 "
                                                  "AND ResponseMatchingMethods = ''")),
              1);
}

// The late Volumes columns are written (and read) only for a campaign whose version has them.
TEST_F(SaveLoad, LateVolumeColumnsFollowTheCampaignVersion)
{
    struct SCase
    {
        const char* Version;
        bool CaseSensitive;
        bool AncestorValues;
    };
    for (const SCase& c :
         {SCase{"5.2.0.0", true, true}, SCase{"5,2,0,0", true, true}, SCase{"5.1.9.9", false, true},
          SCase{"5.1.6.15", false, true}, SCase{"5.1.6.14", false, false}}) {
        SCOPED_TRACE(c.Version);
        const QString path = FilePath(QStringLiteral("v%1.duv").arg(QLatin1String(c.Version)));
        const auto campaign = MakeFullCampaign(path);
        campaign->SetVersionNumber(QLatin1String(c.Version));
        ASSERT_EQ(CreateAndSave(*campaign, path), QString());
        // count(column) counts only non-NULL values, so 5 means every volume of the full campaign
        // got a value and 0 means none did.
        EXPECT_EQ(
            QueryRaw(path, QStringLiteral("SELECT count(CaseSensitiveMatching) FROM Volumes")),
            c.CaseSensitive ? 5 : 0);
        EXPECT_EQ(
            QueryRaw(path, QStringLiteral("SELECT count(MatchUsingAncestorValues) FROM Volumes")),
            c.AncestorValues ? 5 : 0);
        const auto loaded = Load(path);
        ASSERT_TRUE(loaded);
        // Volume 1 holds 1 and 0, volume 2 holds 0 and 1.
        EXPECT_EQ(loaded->FindVolume(1)->GetCaseSensitiveMatching(), c.CaseSensitive ? 1 : 0);
        EXPECT_EQ(loaded->FindVolume(2)->GetMatchUsingAncestorValues(), c.AncestorValues ? 1 : 0);
    }
}

// 77 and 78 name no volume of the campaign.
TEST_F(SaveLoad, AppearanceVolumeThatNamesNoVolumeIsStoredAsNull)
{
    const auto campaign = MakeFullCampaign(FilePath());
    campaign->GetQuestionById(12)->SetAppearanceVolumeId(77);
    campaign->GetModalityById(100)->SetAppearanceVolumeId(78);
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    EXPECT_EQ(
        QueryRaw(FilePath(), QStringLiteral("SELECT count(*) FROM Questions WHERE "
                                            "QuestionID = 12 AND AppearanceVolumeID IS NULL")),
        1);
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    // Read back as the first volume, and the response as its question's.
    EXPECT_EQ(loaded->GetQuestionById(12)->GetAppearanceVolumeId(), 1);
    EXPECT_EQ(loaded->GetModalityById(100)->GetAppearanceVolumeId(), 1);
}

// A save that fails partway must leave both the file bytes and the readable content as they were
// before it.
TEST_F(SaveLoad, FailedSaveLeavesTheFileAsItWas)
{
    const auto campaign = MakeFullCampaign(FilePath());
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    const QByteArray saved = FileBytes(FilePath());
    const QString savedDump = StoredDump(*campaign);

    // Everything changes, and the last table refuses a merging of a response it does not hold.
    campaign->SetName(QStringLiteral("Changed"));
    campaign->RemoveWave(5);
    campaign->GetQuestionById(11)->SetShortcut(QStringLiteral("Changed"));
    // The merging's master 999 names no response, so the ModalityMergings insert breaks a foreign
    // key after the earlier tables have been written.
    auto merging = std::make_unique<CModalityMerging>();
    merging->SetMasterModalityId(999);
    merging->SetChildModalityId(100);
    merging->SetMergeVolumeId(1);
    campaign->AddModalityMerging(std::move(merging));

    CDBAccessDAO storage;
    storage.SetFilePath(FilePath());
    // The error text starts with "Error " and contains both the table name and the database's
    // constraint message.
    EXPECT_FALSE(storage.Save(*campaign));
    EXPECT_TRUE(storage.GetErrorText().startsWith(QStringLiteral("Error ")));
    EXPECT_TRUE(storage.GetErrorText().contains(QStringLiteral("FOREIGN KEY constraint failed")))
        << storage.GetErrorText().toStdString();
    EXPECT_TRUE(storage.GetErrorText().contains(QStringLiteral("ModalityMergings")));
    // The storage is closed before the file is read back and compared.
    storage.Close();

    EXPECT_EQ(FileBytes(FilePath()), saved);
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameDump(StoredDump(*loaded), savedDump));
}

// A read-only storage refuses the save, with an error text mentioning readonly, and the file bytes
// stay unchanged.
TEST_F(SaveLoad, ReadOnlyStorageSavesNothing)
{
    const auto campaign = MakeFullCampaign(FilePath());
    ASSERT_EQ(CreateAndSave(*campaign), QString());
    const QByteArray saved = FileBytes(FilePath());
    campaign->SetName(QStringLiteral("Changed"));
    CDBAccessDAO storage;
    storage.SetFilePath(FilePath());
    storage.SetReadOnly(true);
    EXPECT_FALSE(storage.Save(*campaign));
    EXPECT_TRUE(storage.GetErrorText().contains(QStringLiteral("readonly")))
        << storage.GetErrorText().toStdString();
    storage.Close();
    EXPECT_EQ(FileBytes(FilePath()), saved);
}

// SaveCampaign called alone after CreateDatabase commits its own work. After Close, the Campaigns
// row is there, and no waves exist because only the campaign step ran.
TEST_F(SaveLoad, OneSavingStepOnItsOwnCommitsItself)
{
    const auto campaign = MakeFullCampaign(FilePath());
    CDBAccessDAO storage;
    storage.SetFilePath(FilePath());
    ASSERT_TRUE(storage.CreateDatabase());
    ASSERT_TRUE(storage.SaveCampaign(*campaign));
    storage.Close();
    EXPECT_EQ(QueryRaw(FilePath(), QStringLiteral("SELECT count(*) FROM Campaigns")), 1);
    const auto loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), campaign->GetName());
    EXPECT_EQ(loaded->GetWaveCount(), 0);
}

} // namespace

/*
 * Loads questionnaires from sample files and checks the results. Each supported file format yields
 * questions, while unsupported source kinds, database storage and missing or mismatched files fail
 * with a message and leave the questionnaire empty. A volume reads its questionnaire once and
 * keeps it, retrying only while reading fails. The display and default languages follow the
 * program's language, the campaign's default and the languages the source holds. Sample builds
 * paths under the source tree's samples directory, and FileSource wraps an absolute path as a file
 * source, the form every loader here takes.
 */
#include "FakeWaveApp.h"
#include "ModelFixtures.h"

#include "model/ModelHelpers.h"
#include "platform/FormatString.h"
#include "questionnaire/Questionnaire.h"
#include "res/StringTable.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelko_wave;

namespace {

QString Sample(const char* name)
{
    return QStringLiteral(PLIM_SOURCE_DIR "/samples/") + QLatin1String(name);
}

CSourcePath FileSource(const QString& path)
{
    CSourcePath source;
    // Storage type 0 is a file; the failure test sets 1 on the same path and gets the database
    // message instead.
    source.SourceStorageType = 0;
    source.SourceFilePathFormat = PATH_ABSOLUTE;
    source.SourceString = path;
    return source;
}

// The program's language, in a campaign without a default language.
const SQuestionnaireLanguages kLanguages = GetQuestionnaireLanguages(nullptr);

} // namespace

TEST(QuestionnaireLoading, EverySupportedFormatIsRead)
{
    struct Case
    {
        const char* file;
        int sourceType;
    };
    // Each sample is paired with the source type whose reader must accept it. A failing load
    // prints the message the loader wrote into error.
    const Case cases[] = {{"wave1.zoz", SOURCE_ZOZ},
                          {"wave1.mdd", SOURCE_DIMENSIONS},
                          {"wave1.sss", SOURCE_TRIPLE_S}};
    for (const Case& c : cases) {
        qnr::CQuestionnaire questionnaire;
        QString error;
        EXPECT_TRUE(LoadQuestionnaire(questionnaire, FileSource(Sample(c.file)), c.sourceType,
                                      kLanguages, 0, &error))
            << c.file << ": " << error.toStdString();
        EXPECT_GT(questionnaire.GetNbreQuestion(), 0) << c.file;
    }
}

TEST(QuestionnaireLoading, FailuresSayWhyAndLeaveItEmpty)
{
    qnr::CQuestionnaire questionnaire;
    QString error;
    // A spreadsheet source cannot be read.
    EXPECT_FALSE(LoadQuestionnaire(questionnaire, FileSource(Sample("wave1.zoz")), SOURCE_EXCEL,
                                   kLanguages, 0, &error));
    // The test pins the exact text: the string-table entry formatted with the single argument 3.
    // Changing either one breaks this check.
    EXPECT_EQ(error, FormatString(LoadString(63721), {3}));
    // The lower-level loader, given a path and source type -1, refuses as well.
    EXPECT_FALSE(
        LoadQuestionnaireFromSource(questionnaire, Sample("wave1.zoz"), -1, kLanguages, 0, &error));
    // A questionnaire in a database cannot either.
    CSourcePath database = FileSource(Sample("wave1.zoz"));
    // Only the storage type differs from a readable source, so the database message comes from it
    // alone, though the file exists.
    database.SourceStorageType = 1;
    EXPECT_FALSE(LoadQuestionnaire(questionnaire, database, SOURCE_ZOZ, kLanguages, 0, &error));
    EXPECT_EQ(error, LoadString(63720));
    // A missing file, or a file of another format than the source type says.
    EXPECT_FALSE(LoadQuestionnaire(questionnaire, FileSource(Sample("missing.zoz")), SOURCE_ZOZ,
                                   kLanguages, 0, &error));
    // A missing file's message is not pinned, only required to be non-empty.
    EXPECT_FALSE(error.isEmpty());
    // The error pointer is optional: this call passes none and still reports the failure by its
    // result.
    EXPECT_FALSE(LoadQuestionnaire(questionnaire, FileSource(Sample("wave1.zoz")), SOURCE_TRIPLE_S,
                                   kLanguages));
    // After every failed load above, the questionnaire still holds no questions.
    EXPECT_EQ(questionnaire.GetNbreQuestion(), 0);
}

TEST(QuestionnaireLoading, VolumeQuestionnaireLoadedOnDemandOnce)
{
    // The sample is copied into a temporary directory so the test can delete the file after the
    // first load.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wave.zoz"));
    ASSERT_TRUE(QFile::copy(Sample("wave1.zoz"), path));
    CVolume volume;
    volume.SetSourceType(SOURCE_ZOZ);
    volume.SetMetaData(FileSource(path));
    ASSERT_TRUE(EnsureVolumeQuestionnaire(volume));
    const int count = volume.GetQuestionnaire().GetNbreQuestion();
    EXPECT_GT(count, 0);
    // Loaded once: removing the file changes nothing any more.
    QFile::remove(path);
    // The file is gone, so this success and the unchanged count can only come from the questions
    // already loaded.
    EXPECT_TRUE(EnsureVolumeQuestionnaire(volume, 0));
    EXPECT_EQ(volume.GetQuestionnaire().GetNbreQuestion(), count);

    // A volume whose file is missing stays empty and is tried again.
    CVolume missing;
    // This volume never has its source type set; once a readable file appears at the path, the
    // next call loads it, so an earlier failure is not remembered.
    missing.SetMetaData(FileSource(path));
    EXPECT_FALSE(EnsureVolumeQuestionnaire(missing));
    ASSERT_TRUE(QFile::copy(Sample("wave2.zoz"), path));
    EXPECT_TRUE(EnsureVolumeQuestionnaire(missing));

    qnr::CQuestionnaire questionnaire;
    // The count comes from loading into the given questionnaire, so afterwards it equals that
    // questionnaire's own count; a missing file gives 0.
    const int read = GetQuestionnaireQuestionCount(questionnaire, SOURCE_TRIPLE_S,
                                                   Sample("wave1.sss"), kLanguages);
    EXPECT_GT(read, 0);
    EXPECT_EQ(read, questionnaire.GetNbreQuestion());
    qnr::CQuestionnaire broken;
    EXPECT_EQ(GetQuestionnaireQuestionCount(broken, SOURCE_ZOZ, Sample("missing.zoz"), kLanguages),
              0);
    // The questionnaire already holds questions from the load above, so it counts as loaded even
    // though this path names no file.
    EXPECT_TRUE(
        EnsureQuestionnaireLoaded(questionnaire, Sample("missing.zoz"), SOURCE_ZOZ, kLanguages));
}

TEST(QuestionnaireLoading, ReadInTheProgramsLanguage)
{
    CFakeWaveApp app;
    // The sample is in 2057 (its default) and 1036: a program in French shows it in French.
    SVersionResource resource;
    resource.Translations = {{1036, 1200}};
    // Loading version info with one translation makes its language the program's language, which
    // the next load passes as its only language.
    ASSERT_TRUE(app.VersionInfo.Load(QStringLiteral("plim"), &resource));
    qnr::CQuestionnaire questionnaire;
    ASSERT_TRUE(LoadQuestionnaireFromSource(questionnaire, Sample("wave1.zoz"), SOURCE_ZOZ,
                                            {app.VersionInfo.GetLanguageId()}));
    EXPECT_EQ(questionnaire.GetDisplayLanguageId(), 1036);
    // The shown caption is the 1036 one and differs from the 2057 one, so the display language
    // picks the caption text.
    const qnr::CQuestion& shown = *questionnaire.GetQuestion(1);
    EXPECT_FALSE(shown.GetShortCaption().isEmpty());
    EXPECT_EQ(shown.GetShortCaption(), shown.GetLocalisedShortCaption(1036));
    EXPECT_NE(shown.GetShortCaption(), shown.GetLocalisedShortCaption(2057));
    // A program language that the source lacks shows the source's default language.
    resource.Translations = {{1031, 1200}};
    // 1031 is not in the sample, so the display language falls back to the source's default, 2057.
    ASSERT_TRUE(app.VersionInfo.Load(QStringLiteral("plim"), &resource));
    qnr::CQuestionnaire inGerman;
    ASSERT_TRUE(LoadQuestionnaireFromSource(inGerman, Sample("wave1.zoz"), SOURCE_ZOZ,
                                            {app.VersionInfo.GetLanguageId()}));
    EXPECT_EQ(inGerman.GetDisplayLanguageId(), 2057);

    QHash<QString, const qnr::CQuestion*> byCode;
    byCode.insert(QStringLiteral("stale"), nullptr);
    // The stale entry disappears, so indexing replaces the map's contents; each question is keyed
    // by its numeric code written as decimal text.
    IndexQuestionnaireByCode(questionnaire, byCode);
    EXPECT_EQ(byCode.size(), questionnaire.GetNbreQuestion());
    EXPECT_FALSE(byCode.contains(QStringLiteral("stale")));
    const qnr::CQuestion* first = questionnaire.GetQuestion(0);
    EXPECT_EQ(byCode.value(QString::number(first->GetCodeQuestion())), first);
}

// A source that names no language is read in the campaign's default language when the program
// knows that language, else in the program's own.
TEST(QuestionnaireLoading, ASourceThatNamesNoLanguageIsInTheCampaignsDefaultLanguage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("study.sss"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A minimal triple-s file whose label carries no language, so the language it is stored under
    // comes from the loader.
    file.write("<sss version='1.2'><survey><record ident='A'><variable ident='1' type='logical'>"
               "<name>Q</name><label>Wiederkommen</label></variable></record></survey></sss>");
    file.close();

    CFakeWaveApp app;
    SVersionResource resource;
    // The program's language here is 1033.
    resource.Translations = {{1033, 1200}};
    ASSERT_TRUE(app.VersionInfo.Load(QStringLiteral("plim"), &resource));
    struct SCase
    {
        int campaignDefault;
        int expected;
    };
    // A campaign default the program knows is used (1031); 0 falls back to the program's 1033;
    // 0x2000 falls back too, so the loader does not take it as a known language.
    const SCase cases[] = {{1031, 1031}, {0, 1033}, {0x2000, 1033}};
    for (const SCase& c : cases) {
        app.Campaign->SetDefaultLanguageId(c.campaignDefault);
        qnr::CQuestionnaire questionnaire;
        // The languages go program first, then campaign default; the campaign default still wins
        // when the program knows it.
        ASSERT_TRUE(LoadQuestionnaireFromSource(
            questionnaire, path, SOURCE_TRIPLE_S,
            {app.VersionInfo.GetLanguageId(), app.Campaign->GetDefaultLanguageId()}));
        EXPECT_EQ(questionnaire.GetDefaultLanguageId(), c.expected) << c.campaignDefault;
        // The unlabelled caption is stored under whichever language became the default.
        EXPECT_EQ(questionnaire.GetQuestion(0)->GetLocalisedShortCaption(c.expected),
                  QStringLiteral("Wiederkommen"));
    }
    // Without a campaign, the program's language.
    app.Campaign = nullptr;
    qnr::CQuestionnaire questionnaire;
    // With no campaign only the program's language is passed, and it becomes the default.
    ASSERT_TRUE(LoadQuestionnaireFromSource(questionnaire, path, SOURCE_TRIPLE_S,
                                            {app.VersionInfo.GetLanguageId()}));
    EXPECT_EQ(questionnaire.GetDefaultLanguageId(), 1033);
}

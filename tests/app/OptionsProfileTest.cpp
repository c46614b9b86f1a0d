/*
 * Tests the user options profile in three ways. It checks how each options record is read from a
 * settings file, and how each record becomes a named section of key/value pairs for writing. It
 * also checks how COptionsProfile writes a section back only when it differs from what that
 * process read. SAllOptions bundles every record, so a test can read the whole profile in one call
 * and list its sections in a fixed order. The fixture holds a CTempUserFolders for each test's
 * lifetime, which points OpenUserProfile at a temporary file, and WriteRaw puts values straight
 * into that file to act like another writer.
 */
#include "app/OptionsProfile.h"

#include "TempUserFolders.h"
#include "guide/UserGuide.h"
#include "model/OptionRecords.h"
#include "reconcile/DiffsOptions.h"
#include "reconcile/PropertyCaptions.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every record of the profile, read together.
struct SAllOptions
{
    // Each record starts at its own defaults, so a freshly made SAllOptions matches what an empty
    // profile reads; WrittenValues and the round-trip test change only chosen fields from there.
    CLanguageSettings Language;
    CViewSettings View;
    CNGramSettings NGram;
    CReconciliationSettings Reconciliation;
    CQuestionDiffsOptions Questions;
    CModalityDiffsOptions Responses;
    CEnvironmentSettings Environment;
    CUserDefinedApp Apps;
    // A bare int taken from ReadPreviewPages's return value, unlike the records, which the readers
    // fill in place.
    int PreviewPages = 0;

    // Fills every field from one open profile; a missing or unusable key leaves the value the
    // reader picks, which ReadRules shows is the field's default.
    void Read(QSettings& profile)
    {
        ReadLanguageOptions(profile, Language);
        ReadViewOptions(profile, View);
        ReadNGramOptions(profile, NGram);
        ReadReconciliationOptions(profile, Reconciliation);
        ReadQuestionDifferenceOptions(profile, Questions);
        ReadModalityDifferenceOptions(profile, Responses);
        ReadEnvironmentSettings(profile, Environment);
        ReadUserDefinedApps(profile, Apps);
        PreviewPages = ReadPreviewPages(profile);
    }

    // Builds one section per field in the same order as Read, so two SAllOptions can be compared
    // section by section at matching indices.
    std::vector<SProfileSection> Sections() const
    {
        return {LanguageOptionsSection(Language),
                ViewOptionsSection(View),
                NGramOptionsSection(NGram),
                ReconciliationOptionsSection(Reconciliation),
                QuestionDifferencesSection(Questions),
                ModalityDifferencesSection(Responses),
                EnvironmentSettingsSection(Environment),
                UserDefinedAppsSection(Apps),
                PreviewPagesSection(PreviewPages)};
    }
};

class OptionsProfile : public ::testing::Test
{
protected:
    // Writes raw values into the profile file as another program would.
    void WriteRaw(const QString& section, const QString& key, const QVariant& value)
    {
        // A local QSettings on the fixture's profile path writes the "Section/Key" value as it is
        // destroyed at the end of this call, so the next OpenUserProfile sees it.
        QSettings profile(m_folders.ProfilePath(), QSettings::NativeFormat);
        profile.setValue(section + QLatin1Char('/') + key, value);
    }

    SAllOptions ReadAll()
    {
        SAllOptions options;
        // A new profile object each time, so the read sees whatever WriteRaw or an earlier writer
        // left in the file.
        auto profile = OpenUserProfile();
        options.Read(*profile);
        return options;
    }

    // Lives as long as the fixture, so every test here reads and writes its own temporary profile.
    CTempUserFolders m_folders;
};

} // namespace

TEST_F(OptionsProfile, ProfileLivesInTheUsersConfigFolder)
{
    auto profile = OpenUserProfile();
    // A value is written and synced so the file exists on disk before its path is checked.
    profile->setValue(QStringLiteral("NGram/NGramLength"), 4);
    profile->sync();
    EXPECT_EQ(profile->fileName(), m_folders.ProfilePath());
    EXPECT_TRUE(QFile::exists(m_folders.ProfilePath()));
}

TEST(TempUserFolders, ProfilesGoBackToTheFolderTheyHadBefore)
{
    // Leaving the CTempUserFolders scope must return OpenUserProfile to the path it gave before,
    // so one test's temporary folder never leaks into the next.
    const QString before = OpenUserProfile()->fileName();
    {
        CTempUserFolders folders;
        EXPECT_EQ(OpenUserProfile()->fileName(), folders.ProfilePath());
    }
    EXPECT_EQ(OpenUserProfile()->fileName(), before);
}

TEST_F(OptionsProfile, EmptyProfileGivesTheDefaults)
{
    // With no file at all, every value comes from the readers' defaults.
    const SAllOptions o = ReadAll();
    EXPECT_EQ(o.Language.GetSourceItems(), 1);
    EXPECT_EQ(o.Language.GetCompareCaptionsInDefaultLangOnly(), 0);
    const CViewSettings& v = o.View;
    // All eleven view flags default to on.
    for (int flag : {v.GetCreateReconciliationReport(), v.GetShowImperfectQuestionMatches(),
                     v.GetShowPerfectQuestionMatches(), v.GetShowUnmatchedCampaignQuestions(),
                     v.GetShowUnmatchedSourceQuestions(), v.GetShowImperfectResponseMatches(),
                     v.GetShowPerfectResponseMatches(), v.GetShowUnmatchedCampaignResponses(),
                     v.GetShowUnmatchedSourceResponses(), v.GetShowNewCampaignResponses(),
                     v.GetViewEntryCodes()})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(v.GetQuestionGridViewText(), 0);
    EXPECT_EQ(o.NGram.GetEnableNGramAnalysis(), 1);
    EXPECT_EQ(o.NGram.GetNGramLength(), 2);
    EXPECT_EQ(o.NGram.GetNGramThreshold(), 95);
    EXPECT_EQ(o.NGram.GetIgnoreWhitespace(), 1);
    EXPECT_EQ(o.Reconciliation.GetCheckQuesTypeForMatches(), 1);
    // Every stored difference kind, in both lists, is on by default.
    for (int kind : GetStoredQuestionDiffKinds())
        EXPECT_TRUE(o.Questions.IsEnabled(kind)) << kind;
    for (int kind : GetStoredModalityDiffKinds())
        EXPECT_TRUE(o.Responses.IsEnabled(kind)) << kind;
    EXPECT_EQ(o.Environment.GetMRUSize(), 10);
    EXPECT_EQ(o.Environment.GetMRUFileNameLength(), 30);
    EXPECT_EQ(o.Environment.GetFindQuestionSearchTarget(), 0);
    EXPECT_TRUE(o.Environment.GetCaptionsLibraryPath().isEmpty());
    EXPECT_TRUE(o.Apps.GetUserDefinedApp1Title().isEmpty());
    EXPECT_TRUE(o.Apps.GetUserDefinedApp2Path().isEmpty());
    EXPECT_EQ(o.PreviewPages, 0);
}

// The user guide tells what an empty profile compares as the profile has it: the text the user
// reads (the README's sections for users, tags taken away) names every question kind and every
// response kind, since every kind the options offer is on.
TEST_F(OptionsProfile, TheUserGuideSaysWhatAnEmptyProfileCompares)
{
    // Checked first as a precondition: if a default ever turns a kind off, the test stops here
    // instead of blaming the guide's wording.
    const SAllOptions o = ReadAll();
    for (int kind : GetStoredQuestionDiffKinds())
        ASSERT_TRUE(o.Questions.IsEnabled(kind)) << kind;
    for (int kind : GetStoredModalityDiffKinds())
        ASSERT_TRUE(o.Responses.IsEnabled(kind)) << kind;

    QFile readme(QStringLiteral(PLIM_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    QString guide = user_guide::MakeUserGuideHtml(QString::fromUtf8(readme.readAll()));
    // Tags are stripped and whitespace collapsed so a phrase matches even where markup or a line
    // break fell inside it.
    guide.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    guide = guide.simplified();
    // The paragraph on the kinds compared, in the section on differences.
    const qsizetype start =
        guide.indexOf(QStringLiteral("A matched campaign question or response"));
    // The search for the end starts at the paragraph's start, so the next heading text bounds it;
    // the asserts below stop the test before mid uses bounds from a missing phrase.
    const qsizetype end = guide.indexOf(QStringLiteral("When a campaign is opened"), start);
    ASSERT_GE(start, 0);
    ASSERT_GT(end, start);
    const QString text = guide.mid(start, end - start);
    for (const char* says : {"every question kind", "every response kind"})
        EXPECT_TRUE(text.contains(QLatin1String(says)))
            << says << " not in: " << text.toStdString();
    for (const char* never : {"no question kind", "no response kind"})
        EXPECT_FALSE(text.contains(QLatin1String(never))) << never << " in: " << text.toStdString();
}

TEST_F(OptionsProfile, ReadRules)
{
    // Each case puts one raw value into an otherwise empty profile, reads everything and checks
    // one getter; Stored is a QVariant so text can stand where a number belongs.
    struct SCase
    {
        const char* Section;
        const char* Key;
        QVariant Stored;
        // Picks the single value the case checks, as an int so flags and bools compare alike.
        std::function<int(const SAllOptions&)> Field;
        int Expected;
    };
    using O = const SAllOptions&;
    // The cases fix the packed bit order: QuestionOptions 5 (binary 0101) shows imperfect and
    // unmatched-campaign questions but hides perfect and unmatched-source ones, ModalityOptions 16
    // sets only the new-campaign-responses flag, and ReconciliationOptions 2 versus 3 shows the
    // report flag is the lowest bit. Ranges: NGramLength 1 or -4 reads as 2, MRUSize 0 or 17 reads
    // as 10 while 16 is kept, MRUFileNameLength 19 or 261 reads as 30 while 260 is kept. A hidden
    // kind keeps its default whatever is stored.
    const SCase cases[] = {
        // Modes outside their range read as their default.
        {"LanguageOptions", "SourceItems", 5, [](O o) { return o.Language.GetSourceItems(); }, 1},
        {"LanguageOptions", "SourceItems", -1, [](O o) { return o.Language.GetSourceItems(); }, 1},
        {"LanguageOptions", "SourceItems", 0, [](O o) { return o.Language.GetSourceItems(); }, 0},
        {"LanguageOptions", "CompareCaptionsInDefaultLangOnly", 7,
         [](O o) { return o.Language.GetCompareCaptionsInDefaultLangOnly(); }, 1},
        {"ViewOptions", "QuestionGridViewText", -1,
         [](O o) { return o.View.GetQuestionGridViewText(); }, 0},
        {"ViewOptions", "QuestionGridViewText", 3,
         [](O o) { return o.View.GetQuestionGridViewText(); }, 0},
        {"ViewOptions", "QuestionGridViewText", 2,
         [](O o) { return o.View.GetQuestionGridViewText(); }, 2},
        {"EnvironmentSettings", "FindQuestionSearchTarget", 3,
         [](O o) { return o.Environment.GetFindQuestionSearchTarget(); }, 0},
        {"EnvironmentSettings", "FindQuestionSearchTarget", 1,
         [](O o) { return o.Environment.GetFindQuestionSearchTarget(); }, 1},
        // Clamps and ranges of the setters.
        {"NGram", "NGramLength", 1, [](O o) { return o.NGram.GetNGramLength(); }, 2},
        {"NGram", "NGramLength", -4, [](O o) { return o.NGram.GetNGramLength(); }, 2},
        {"NGram", "NGramLength", 5, [](O o) { return o.NGram.GetNGramLength(); }, 5},
        {"EnvironmentSettings", "MRUSize", 17, [](O o) { return o.Environment.GetMRUSize(); }, 10},
        {"EnvironmentSettings", "MRUSize", 0, [](O o) { return o.Environment.GetMRUSize(); }, 10},
        {"EnvironmentSettings", "MRUSize", 16, [](O o) { return o.Environment.GetMRUSize(); }, 16},
        {"EnvironmentSettings", "MRUFileNameLength", 19,
         [](O o) { return o.Environment.GetMRUFileNameLength(); }, 30},
        {"EnvironmentSettings", "MRUFileNameLength", 261,
         [](O o) { return o.Environment.GetMRUFileNameLength(); }, 30},
        {"EnvironmentSettings", "MRUFileNameLength", 260,
         [](O o) { return o.Environment.GetMRUFileNameLength(); }, 260},
        // Packed flags.
        {"ViewOptions", "QuestionOptions", 5,
         [](O o) { return o.View.GetShowImperfectQuestionMatches(); }, 1},
        {"ViewOptions", "QuestionOptions", 5,
         [](O o) { return o.View.GetShowPerfectQuestionMatches(); }, 0},
        {"ViewOptions", "QuestionOptions", 5,
         [](O o) { return o.View.GetShowUnmatchedCampaignQuestions(); }, 1},
        {"ViewOptions", "QuestionOptions", 5,
         [](O o) { return o.View.GetShowUnmatchedSourceQuestions(); }, 0},
        {"ViewOptions", "ModalityOptions", 16,
         [](O o) { return o.View.GetShowNewCampaignResponses(); }, 1},
        {"ViewOptions", "ModalityOptions", 16,
         [](O o) { return o.View.GetShowImperfectResponseMatches(); }, 0},
        {"ViewOptions", "ModalityOptions", 9,
         [](O o) { return o.View.GetShowUnmatchedSourceResponses(); }, 1},
        {"ViewOptions", "ModalityOptions", 9,
         [](O o) { return o.View.GetShowPerfectResponseMatches(); }, 0},
        {"ViewOptions", "ReconciliationOptions", 2,
         [](O o) { return o.View.GetCreateReconciliationReport(); }, 0},
        {"ViewOptions", "ReconciliationOptions", 3,
         [](O o) { return o.View.GetCreateReconciliationReport(); }, 1},
        // Values stored as read.
        {"ViewOptions", "ViewEntryCodes", 0, [](O o) { return o.View.GetViewEntryCodes(); }, 0},
        {"NGram", "NGramThreshold", 150, [](O o) { return o.NGram.GetNGramThreshold(); }, 150},
        {"NGram", "EnableNGramAnalysis", 0, [](O o) { return o.NGram.GetEnableNGramAnalysis(); },
         0},
        {"NGram", "IgnoreWhitespace", 0, [](O o) { return o.NGram.GetIgnoreWhitespace(); }, 0},
        {"ReconciliationOptions", "CheckQuesTypeForMatches", 0,
         [](O o) { return o.Reconciliation.GetCheckQuesTypeForMatches(); }, 0},
        {"Settings", "PreviewPages", 2, [](O o) { return o.PreviewPages; }, 2},
        // Difference options by caption.
        {"QuestionDifferences", "Shortcut", 0, [](O o) { return int(o.Questions.IsEnabled(2)); },
         0},
        {"QuestionDifferences", "Is don't know", 0,
         [](O o) { return int(o.Questions.IsEnabled(6)); }, 0},
        {"ModalityDifferences", "Short captions", 0,
         [](O o) { return int(o.Responses.IsEnabled(9)); }, 0},
        // Hidden kinds are not read.
        {"QuestionDifferences", "Order", 0, [](O o) { return int(o.Questions.IsEnabled(1)); }, 1},
        {"ModalityDifferences", "Entry code", 1, [](O o) { return int(o.Responses.IsEnabled(4)); },
         0},
        // Text where a number belongs reads as the default.
        {"NGram", "NGramThreshold", "high", [](O o) { return o.NGram.GetNGramThreshold(); }, 95},
    };

    for (const SCase& c : cases) {
        // Removing the file first leaves only this case's key, so every other value, including the
        // previous case's key, reads as its default.
        QFile::remove(m_folders.ProfilePath());
        WriteRaw(QString::fromLatin1(c.Section), QString::fromLatin1(c.Key), c.Stored);
        // EXPECT rather than ASSERT, so one broken rule still lets the remaining cases run and
        // report.
        EXPECT_EQ(c.Field(ReadAll()), c.Expected)
            << c.Section << "/" << c.Key << " = " << c.Stored.toString().toStdString();
    }
}

TEST_F(OptionsProfile, WrittenValues)
{
    SAllOptions o;
    o.View.SetShowPerfectQuestionMatches(0);
    o.View.SetShowUnmatchedSourceQuestions(5); // a flag holding 5 is written as set
    o.View.SetShowNewCampaignResponses(0);
    o.View.SetCreateReconciliationReport(9);
    o.NGram.SetEnableNGramAnalysis(3);

    // Values come in the fixed order checked below, and each flag is written as 0 or 1 whatever
    // nonzero value its setter got: the report flag set to 9 writes 1.
    const SProfileSection view = ViewOptionsSection(o.View);
    EXPECT_EQ(view.Name, "ViewOptions");
    ASSERT_EQ(view.Values.size(), 5u);
    EXPECT_EQ(view.Values[0], std::make_pair(QStringLiteral("ReconciliationOptions"), QVariant(1)));
    // 13 is binary 1101: bits 0, 2 and 3 for imperfect, unmatched-campaign and unmatched-source
    // questions (the last given 5), and bit 1 clear for perfect matches, the same bit order
    // ReadRules reads.
    EXPECT_EQ(view.Values[1], std::make_pair(QStringLiteral("QuestionOptions"), QVariant(13)));
    EXPECT_EQ(view.Values[2], std::make_pair(QStringLiteral("QuestionGridViewText"), QVariant(0)));
    // 15 has the four lower bits set and bit 4 clear, since only the new-campaign-responses flag,
    // worth 16 when read, was turned off.
    EXPECT_EQ(view.Values[3], std::make_pair(QStringLiteral("ModalityOptions"), QVariant(15)));
    EXPECT_EQ(view.Values[4], std::make_pair(QStringLiteral("ViewEntryCodes"), QVariant(1)));
    // The first NGram value is the analysis flag; the 3 given to its setter is written as 1.
    EXPECT_EQ(NGramOptionsSection(o.NGram).Values[0].second, QVariant(1));

    // One value per stored kind, none for the hidden ones.
    QStringList questionKeys;
    for (const auto& value : QuestionDifferencesSection(o.Questions).Values)
        questionKeys << value.first;
    // Hidden question kinds produce no key, so the count covers stored kinds only.
    EXPECT_EQ(questionKeys.size(), 22);
    for (const char* hidden : {"Is deleted", "Order", "Question class", "Versions", "Responses"})
        EXPECT_FALSE(questionKeys.contains(QString::fromLatin1(hidden))) << hidden;
    QStringList responseKeys;
    for (const auto& value : ModalityDifferencesSection(o.Responses).Values)
        responseKeys << value.first;
    // The response keys are checked as an ordered list, not just as members.
    EXPECT_EQ(responseKeys, (QStringList{"Value", "Is exclusive", "Rotation behaviour", "User data",
                                         "Short captions"}));
}

TEST_F(OptionsProfile, EveryValueSurvivesARoundTrip)
{
    // Every field moves away from its default, and the strings carry separators, quotes, markup
    // characters, non-Latin text and a newline, so the native format's escaping is tested in both
    // directions.
    SAllOptions o;
    o.Language.SetSourceItems(0);
    o.Language.SetCompareCaptionsInDefaultLangOnly(1);
    o.View.SetCreateReconciliationReport(0);
    o.View.SetShowImperfectQuestionMatches(0);
    o.View.SetShowUnmatchedCampaignQuestions(0);
    o.View.SetQuestionGridViewText(2);
    o.View.SetShowPerfectResponseMatches(0);
    o.View.SetShowUnmatchedSourceResponses(0);
    o.View.SetViewEntryCodes(0);
    o.NGram.SetEnableNGramAnalysis(0);
    o.NGram.SetNGramLength(4);
    o.NGram.SetNGramThreshold(80);
    o.NGram.SetIgnoreWhitespace(0);
    o.Reconciliation.SetCheckQuesTypeForMatches(0);
    o.Questions.SetEnabled(2, false);
    o.Questions.SetEnabled(24, false);
    o.Responses.SetEnabled(3, true);
    o.Responses.SetEnabled(8, false);
    o.Environment.SetMRUSize(4);
    o.Environment.SetMRUFileNameLength(200);
    o.Environment.SetFindQuestionSearchTarget(2);
    o.Environment.SetCaptionsLibraryPath(
        QStringLiteral("/tmp/a, b; c=d/\"Bibliothèque\" 日本.xml"));
    o.Apps.SetUserDefinedApp1Title(QStringLiteral("Fish & <chips> \"quoted\""));
    o.Apps.SetUserDefinedApp1Path(QStringLiteral("/usr/bin/app one"));
    o.Apps.SetUserDefinedApp2Title(QStringLiteral("Ελληνικά\nsecond line"));
    o.Apps.SetUserDefinedApp2Path(QStringLiteral("C:\\Program Files\\x.exe"));
    o.PreviewPages = 2;

    {
        // The scope closes the profile and so writes it to disk before ReadAll opens the file
        // again.
        auto profile = OpenUserProfile();
        COptionsProfile writer;
        for (const SProfileSection& section : o.Sections())
            EXPECT_TRUE(writer.WriteIfChanged(*profile, section)) << section.Name.toStdString();
    }
    const SAllOptions back = ReadAll();
    const std::vector<SProfileSection> expected = o.Sections();
    const std::vector<SProfileSection> actual = back.Sections();
    ASSERT_EQ(actual.size(), expected.size());
    // Relies on Sections() giving the same order for both sides.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(actual[i] == expected[i]) << expected[i].Name.toStdString();
    // The strings are also compared directly so a failure prints the differing text, not only the
    // section name.
    EXPECT_EQ(back.Environment.GetCaptionsLibraryPath(), o.Environment.GetCaptionsLibraryPath());
    EXPECT_EQ(back.Apps.GetUserDefinedApp2Title(), o.Apps.GetUserDefinedApp2Title());
}

TEST_F(OptionsProfile, AProcessWritesBackOnlyTheSectionsItChanged)
{
    // Start from values different from the defaults, so what each process reads is distinguishable
    // from an empty profile.
    WriteRaw(QStringLiteral("NGram"), QStringLiteral("NGramThreshold"), 90);
    WriteRaw(QStringLiteral("ViewOptions"), QStringLiteral("QuestionGridViewText"), 1);

    // The window and a batch run both start and read the profile.
    SAllOptions window;
    COptionsProfile windowProfile;
    SAllOptions batch;
    COptionsProfile batchProfile;
    // Both processes read the same file and remember each section as read; that is the baseline
    // WriteIfChanged compares against.
    for (auto [options, remembered] :
         {std::pair{&window, &windowProfile}, {&batch, &batchProfile}}) {
        auto profile = OpenUserProfile();
        options->Read(*profile);
        for (const SProfileSection& section : options->Sections())
            remembered->RememberAsRead(section);
    }

    // The window changes its view; the batch run changes nothing and ends first.
    window.View.SetQuestionGridViewText(2);
    {
        auto profile = OpenUserProfile();
        // The batch run's sections still equal what it read, so it writes nothing and cannot
        // overwrite later changes with stale values.
        for (const SProfileSection& section : batch.Sections())
            EXPECT_FALSE(batchProfile.WriteIfChanged(*profile, section))
                << section.Name.toStdString();
    }

    // Meanwhile another run changed the n-gram threshold; the window's exit keeps it.
    WriteRaw(QStringLiteral("NGram"), QStringLiteral("NGramThreshold"), 70);
    {
        auto profile = OpenUserProfile();
        int written = 0;
        // Only the view section differs from what the window read; its n-gram section still equals
        // the remembered threshold of 90, so it is skipped and the 70 written meanwhile stays.
        for (const SProfileSection& section : window.Sections())
            written += windowProfile.WriteIfChanged(*profile, section) ? 1 : 0;
        EXPECT_EQ(written, 1);
    }
    const SAllOptions after = ReadAll();
    EXPECT_EQ(after.View.GetQuestionGridViewText(), 2);
    EXPECT_EQ(after.NGram.GetNGramThreshold(), 70);

    // A section never read counts as changed.
    COptionsProfile fresh;
    auto profile = OpenUserProfile();
    // With nothing remembered the section is written; the second call returns false, so a write
    // also becomes the remembered state.
    EXPECT_TRUE(fresh.WriteIfChanged(*profile, NGramOptionsSection(CNGramSettings())));
    EXPECT_FALSE(fresh.WriteIfChanged(*profile, NGramOptionsSection(CNGramSettings())));
}

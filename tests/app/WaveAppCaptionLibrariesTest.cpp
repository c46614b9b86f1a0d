/*
 * Checks where CWaveApp reads and writes its response caption groups and libraries. The path comes
 * from the profile in a temporary user folder, with a fallback to a default file under the data
 * folder. The file is written at exit only when the libraries changed and were loaded cleanly.
 * MakeLibraries builds heap-allocated groups and libraries, handed either to SetCaptionLibraries
 * or to the static save and then FreeCaptionLibraries. Several tests compare raw file bytes, so a
 * round trip must reproduce the same serialization, awkward texts included.
 */
#include "app/AppCaptionLibraries.h"
#include "app/WaveApp.h"

#include "TempUserFolders.h"
#include "model/CaptionLibrary.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using pelko_wave::CResponseCaption;
using pelko_wave::CResponseCaptionGroup;
using pelko_wave::CResponseLibrary;

namespace {

// Two groups with awkward texts and a library that uses some of their captions.
void MakeLibraries(QList<CResponseCaptionGroup*>& groups, QList<CResponseLibrary*>& libraries)
{
    // The name holds an apostrophe, an ampersand and angle brackets, which the file must escape
    // and give back unchanged.
    auto* dontKnow = new CResponseCaptionGroup(QStringLiteral("Don't know & <n/a>"));
    CResponseCaption* dk =
        dontKnow->AddCaption(std::make_unique<CResponseCaption>(QStringLiteral("DK"), dontKnow));
    // Leading and trailing spaces, a CR LF pair, quotes, a tab and a literal "&lt;" check that the
    // text comes back neither trimmed nor unescaped twice.
    CResponseCaption* greek = dontKnow->AddCaption(std::make_unique<CResponseCaption>(
        QStringLiteral("  Δεν ξέρω\r\n\"ne sais pas\"\t&lt;  "), dontKnow));
    // The group's base label refers to its first caption by GUID; the read-back test checks that
    // it resolves to caption 0.
    dontKnow->SetBaseLabelId(dk->GetGuid());
    groups.append(dontKnow);

    auto* yes = new CResponseCaptionGroup(QStringLiteral("はい / نعم"));
    CResponseCaption* yesCaption =
        yes->AddCaption(std::make_unique<CResponseCaption>(QStringLiteral("Yes"), yes));
    groups.append(yes);

    auto* library = new CResponseLibrary(QStringLiteral("Brand \"tracker\" 2024"));
    library->AddGroup(dontKnow);
    library->AddGroup(yes);
    // States are 1 for DK and Yes and 0 for the Greek caption; the read-back test checks the first
    // two.
    library->SetCaptionState(dk, 1);
    library->SetCaptionState(greek, 0);
    library->SetCaptionState(yesCaption, 1);
    libraries.append(library);
    // A library with no groups, so an empty library is also written and read.
    libraries.append(new CResponseLibrary(QStringLiteral("Empty")));
}

class WaveAppCaptionLibraries : public ::testing::Test
{
protected:
    QString DefaultPath() const
    {
        return QDir(m_folders.DataFolder()).filePath("Pelko/Plim/CaptionsLibrary.xml");
    }

    void SetConfiguredPath(const QString& path)
    {
        // Each call opens the profile afresh, so a value set here is in the file before the
        // application reads it.
        QSettings profile(m_folders.ProfilePath(), QSettings::NativeFormat);
        profile.setValue(QStringLiteral("EnvironmentSettings/CaptionsLibraryPath"), path);
    }

    QString ConfiguredPath() const
    {
        QSettings profile(m_folders.ProfilePath(), QSettings::NativeFormat);
        return profile.value(QStringLiteral("EnvironmentSettings/CaptionsLibraryPath")).toString();
    }

    // The bytes the application's libraries are written as.
    QByteArray WrittenAs(const CWaveApp& app)
    {
        // Saving to a separate file leaves the default file alone, so tests can compare it with
        // what the exit writes.
        const QString path = m_folders.FilePath(QStringLiteral("written.xml"));
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(app.SaveCaptionLibrariesToFile(path));
        return ReadFileBytes(path);
    }

    CTempUserFolders m_folders;
};

} // namespace

TEST_F(WaveAppCaptionLibraries, FirstStartMakesTheDefaultFileAndLeavesIt)
{
    CWaveApp app;
    // With no profile and no file, loading options points at the default path and creates that
    // file.
    app.LoadOptions();
    EXPECT_EQ(app.GetEnvironmentSettings().GetCaptionsLibraryPath(), DefaultPath());
    EXPECT_TRUE(app.GetCaptionGroups().isEmpty());
    EXPECT_TRUE(app.GetCaptionLibraries().isEmpty());
    const QByteArray made = ReadFileBytes(DefaultPath());
    EXPECT_FALSE(made.isEmpty());

    // Nothing changed, so exit neither rewrites the file nor creates the profile, as the next two
    // checks show.
    app.SaveOptionsAtExit();
    EXPECT_EQ(ReadFileBytes(DefaultPath()), made);
    EXPECT_FALSE(QFile::exists(m_folders.ProfilePath()));
}

TEST_F(WaveAppCaptionLibraries, ChangedLibrariesAreWrittenAtExitAndReadBack)
{
    QByteArray written;
    {
        CWaveApp app;
        app.LoadOptions();
        QList<CResponseCaptionGroup*> groups;
        QList<CResponseLibrary*> libraries;
        MakeLibraries(groups, libraries);
        // SetCaptionLibraries takes the lists into the application, here the only one made.
        ASSERT_TRUE(pelko_wave::SetCaptionLibraries(groups, libraries));
        written = WrittenAs(app);
        // The libraries changed, so exit writes them.
        app.SaveOptionsAtExit();
    }
    // The exit write matches the explicit save byte for byte.
    EXPECT_EQ(ReadFileBytes(DefaultPath()), written);

    CWaveApp app;
    app.LoadOptions();
    // Reading the file and saving it again gives the same bytes, so the round trip loses nothing.
    EXPECT_EQ(WrittenAs(app), written);
    ASSERT_EQ(app.GetCaptionGroups().size(), 2);
    const CResponseCaptionGroup* dontKnow = app.GetCaptionGroups().first();
    EXPECT_EQ(dontKnow->GetName(), "Don't know & <n/a>");
    ASSERT_EQ(dontKnow->GetCaptionCount(), 2);
    EXPECT_EQ(dontKnow->GetCaptionAt(1)->GetText(),
              QStringLiteral("  Δεν ξέρω\r\n\"ne sais pas\"\t&lt;  "));
    EXPECT_EQ(dontKnow->GetBaseLabel(), dontKnow->GetCaptionAt(0));
    ASSERT_EQ(app.GetCaptionLibraries().size(), 2);
    const CResponseLibrary* library = app.GetCaptionLibraries().first();
    EXPECT_EQ(library->GetName(), "Brand \"tracker\" 2024");
    ASSERT_EQ(library->GetGroupCount(), 2);
    // The library's group is the same object as the application's group: references are resolved
    // to the loaded groups.
    EXPECT_EQ(library->GetGroupAt(0), dontKnow);
    EXPECT_EQ(library->GetCaptionState(dontKnow->GetCaptionAt(0)), 1);
    EXPECT_EQ(library->GetCaptionState(dontKnow->GetCaptionAt(1)), 0);
    EXPECT_EQ(app.GetCaptionGroups().at(1)->GetName(), "はい / نعم");
}

TEST_F(WaveAppCaptionLibraries, UnreadableConfiguredFileFallsBackToTheDefaultFile)
{
    QList<CResponseCaptionGroup*> groups;
    QList<CResponseLibrary*> libraries;
    MakeLibraries(groups, libraries);
    // The static save writes straight to the default path, so its folder is made first.
    QDir().mkpath(QDir(m_folders.DataFolder()).filePath("Pelko/Plim"));
    ASSERT_TRUE(CWaveApp::SaveCaptionLibraries(DefaultPath(), groups, libraries));
    pelko_wave::FreeCaptionLibraries(groups, libraries);
    const QByteArray defaultBytes = ReadFileBytes(DefaultPath());

    // A path inside a folder that does not exist, so it cannot be read.
    const QString unreachable = m_folders.FilePath(QStringLiteral("share/gone/Captions.xml"));
    SetConfiguredPath(unreachable);

    CWaveApp app;
    app.LoadOptions();
    EXPECT_EQ(app.GetCaptionGroups().size(), 2);
    EXPECT_EQ(app.GetCaptionLibraries().size(), 2);
    // After the fallback, the path in use is the default one.
    EXPECT_EQ(app.GetEnvironmentSettings().GetCaptionsLibraryPath(), DefaultPath());
    app.SaveOptionsAtExit();
    // Libraries that were loaded and not changed are not written at exit.
    EXPECT_EQ(ReadFileBytes(DefaultPath()), defaultBytes);
    EXPECT_FALSE(QFile::exists(unreachable));
    // The profile still names the configured file, for the next start.
    EXPECT_EQ(ConfiguredPath(), unreachable);
}

TEST_F(WaveAppCaptionLibraries, AFileThatFailedToLoadIsNeverOverwritten)
{
    // Nesting beyond the reader's limit makes the file fail to load.
    QByteArray damaged("\xFF\xFE", 2);
    for (int i = 0; i < 400; ++i)
        damaged.append("<\0a\0>\0", 6);

    // One pass puts the damaged file at a separate configured path, the other at the default path
    // itself.
    for (const bool configuredIsDefault : {false, true}) {
        const QString path =
            configuredIsDefault ? DefaultPath() : m_folders.FilePath(QStringLiteral("damaged.xml"));
        // The default path's folder must exist before the damaged bytes can be written there.
        QDir().mkpath(QDir(m_folders.DataFolder()).filePath("Pelko/Plim"));
        ASSERT_TRUE(WriteFileBytes(path, damaged));
        SetConfiguredPath(path);

        CWaveApp app;
        app.LoadOptions();
        EXPECT_TRUE(app.GetCaptionGroups().isEmpty());
        EXPECT_EQ(app.GetEnvironmentSettings().GetCaptionsLibraryPath(), DefaultPath());
        // The exit save reports success while leaving the damaged file as it was.
        EXPECT_TRUE(app.SaveCaptionLibrariesAtExit());
        EXPECT_EQ(ReadFileBytes(path), damaged) << configuredIsDefault;
    }
}

// Both applications read the same empty default file; only the batch one changes its libraries.
TEST_F(WaveAppCaptionLibraries, ARunThatChangedNothingLeavesAnotherRunsChanges)
{
    CWaveApp window;
    window.LoadOptions();
    CWaveApp batch; // the application seen by the core from here on
    batch.LoadOptions();

    QList<CResponseCaptionGroup*> groups;
    QList<CResponseLibrary*> libraries;
    MakeLibraries(groups, libraries);
    // The lists go to batch, the application made last, as the next line checks.
    ASSERT_TRUE(pelko_wave::SetCaptionLibraries(groups, libraries));
    ASSERT_EQ(batch.GetCaptionGroups().size(), 2);
    batch.SaveOptionsAtExit();
    const QByteArray written = ReadFileBytes(DefaultPath());

    // The window run changed nothing, so its exit leaves the batch run's write in place.
    window.SaveOptionsAtExit();
    EXPECT_EQ(ReadFileBytes(DefaultPath()), written);
}

TEST_F(WaveAppCaptionLibraries, ImportResolvesReferencesByGuid)
{
    const QString path = m_folders.FilePath(QStringLiteral("import.xml"));
    // Within the library, one group ID matches nothing, one matches the real group in lowercase
    // and a third repeats it in uppercase; in the matched group, two label IDs match its captions
    // in another case and one matches no caption.
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<xml><groups>"
        "<group ID=\"6B29FC40-CA47-1067-B31D-00DD010662DA\"><name>G</name>"
        "<labels><label ID=\"7C9E6679-7425-40DE-944B-E07FC1F90AE7\">one</label>"
        "<label ID=\"C9BF9E57-1685-4C89-BAFB-FF5AF830BE8A\">two</label></labels></group>"
        "</groups><libraries><library ID=\"3F2504E0-4F89-11D3-9A0C-0305E82C3301\">"
        "<group ID=\"00000000-0000-0000-0000-00000000BEEF\"><label ID=\"x\" state=\"1\"/></group>"
        "<group ID=\"6b29fc40-ca47-1067-b31d-00dd010662da\">"
        "<label ID=\"7c9e6679-7425-40de-944b-e07fc1f90ae7\" state=\"1\"/>"
        "<label ID=\"C9BF9E57-1685-4C89-BAFB-FF5AF830BE8A\" state=\"0\"/>"
        "<label ID=\"FFFFFFFF-1685-4C89-BAFB-FF5AF830BE8A\" state=\"1\"/></group>"
        "<group ID=\"6B29FC40-CA47-1067-B31D-00DD010662DA\"/>"
        "</library></libraries></xml>");
    QByteArray bytes("\xFF\xFE", 2);
    // The text's UTF-16 code units follow the two leading bytes, two bytes each, hence 2 *
    // text.size().
    bytes.append(reinterpret_cast<const char*>(text.utf16()), 2 * text.size());
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    QList<CResponseCaptionGroup*> groups;
    QList<CResponseLibrary*> libraries;
    ASSERT_TRUE(CWaveApp::LoadCaptionLibraries(path, groups, libraries));
    ASSERT_EQ(groups.size(), 1);
    ASSERT_EQ(libraries.size(), 1);
    const CResponseLibrary* library = libraries.first();
    ASSERT_EQ(library->GetGroupCount(), 1); // the unknown group is dropped, the repeat ignored
    EXPECT_EQ(library->GetGroupAt(0), groups.first());
    EXPECT_EQ(library->GetCaptionState(groups.first()->GetCaptionAt(0)), 1);
    EXPECT_EQ(library->GetCaptionState(groups.first()->GetCaptionAt(1)), 0);
    // The label that matches no caption is dropped, so only the two matched captions keep a state.
    EXPECT_EQ(library->GetCaptionStateCount(), 2);
    EXPECT_TRUE(groups.first()->GetBaseLabelIdText().startsWith("00000000"));
    pelko_wave::FreeCaptionLibraries(groups, libraries);

    // The lists were emptied by the free; a missing file gives false and adds nothing to them.
    EXPECT_FALSE(CWaveApp::LoadCaptionLibraries(m_folders.FilePath(QStringLiteral("none.xml")),
                                                groups, libraries));
    EXPECT_TRUE(groups.isEmpty());
}

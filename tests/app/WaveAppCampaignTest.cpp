/*
 * Checks how CWaveApp makes, adopts and destroys a campaign's objects, where it puts the
 * campaign's data folder, and how the free function LoadCampaign drives a storage object. The load
 * tests give LoadCampaign a recording storage through an SLoadCampaignRecord, then compare the
 * calls it saw with kLoadOrder, the full read sequence. Failures are shown through the scripted
 * window services, and the fixture reads their prompts back. Each test gets a fresh fixture, so
 * the services and journal hold only that test's traffic.
 */
#include "app/WaveApp.h"
#include "model/Campaign.h"
#include "platform/FormatString.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "storage/DBAccessDAO.h"

#include "support/ScriptedWindowServices.h"
#include "support/TestCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelko_wave;

namespace {

// The window services and the journal are declared before the application, so they are built first
// and destroyed last, after the application and the test commands its history may hold.
class WaveAppCampaign : public ::testing::Test
{
protected:
    CScriptedWindowServices m_windows;
    STestJournal m_journal;
    CWaveApp m_app;
};

TEST_F(WaveAppCampaign, CreateMakesNewObjectsOrAdoptsTheGivenOnes)
{
    // Pending copies and a set modified flag are planted first, so the checks below can show that
    // creating fresh objects clears all three.
    m_app.AddPendingQuestionSourceCopy(3);
    m_app.AddPendingInterviewSourceCopy(4);
    m_app.SetModifiedFlag(true, false);
    // Two nulls ask the application to make its own storage and campaign.
    m_app.CreateCampaignObjects(nullptr, nullptr);
    ASSERT_TRUE(m_app.GetCampaign());
    ASSERT_TRUE(dynamic_cast<CDBAccessDAO*>(m_app.GetDBAccess()));
    // The difference cache comes with the campaign.
    ASSERT_TRUE(m_app.GetDiffsCache());
    EXPECT_EQ(m_app.GetCampaign()->GetWaveCount(), 0);
    EXPECT_FALSE(m_app.IsModified());
    EXPECT_TRUE(m_app.GetPendingQuestionSourceCopies().empty());
    EXPECT_TRUE(m_app.GetPendingInterviewSourceCopies().empty());
    // Nothing was loaded, so no volume id has been recorded at load.
    EXPECT_EQ(m_app.GetHighestVolumeIdAtLoad(), NO_VOLUME_ID);

    auto storage = std::make_unique<CDBAccessDAO>();
    auto campaign = std::make_unique<CCampaign>();
    storage->SetFilePath(QStringLiteral("/studies/brand.duv"));
    const CDBAccess* givenStorage = storage.get();
    const CCampaign* givenCampaign = campaign.get();
    // The objects made above are destroyed before new ones are adopted, so the pointer checks
    // below can tell the given objects from fresh ones.
    m_app.DestroyCampaignObjects();
    m_app.CreateCampaignObjects(std::move(storage), std::move(campaign));
    EXPECT_EQ(m_app.GetDBAccess(), givenStorage);
    EXPECT_EQ(m_app.GetCampaign(), givenCampaign);
    // The campaign file path comes from the adopted storage object's file path; it is not set on
    // the application.
    EXPECT_EQ(m_app.GetCampaignFilePath(), QStringLiteral("/studies/brand.duv"));
}

TEST_F(WaveAppCampaign, DestroyClearsHistoryAndObjectsAndIsHarmlessTwice)
{
    m_app.CreateCampaignObjects(nullptr, nullptr);
    m_app.SetCampaignPath(QStringLiteral("/studies/brand.duv"));
    std::unique_ptr<CCmdVirtual> command =
        std::make_unique<CTestCmd>(m_journal, QStringLiteral("A"));
    // The last argument asks for the modified flag to be set, which the next line relies on.
    ASSERT_TRUE(m_app.ExecuteCommand(command, nullptr, nullptr, true));
    ASSERT_TRUE(m_app.IsModified());

    m_app.DestroyCampaignObjects();
    EXPECT_FALSE(m_app.GetCommandHistory().CanUndo());
    // Destroying the objects also empties the history, which frees the one command it held; the
    // journal counts live commands.
    EXPECT_EQ(m_journal.LiveCommands, 0);
    EXPECT_EQ(m_app.GetCampaign(), nullptr);
    EXPECT_EQ(m_app.GetDBAccess(), nullptr);
    EXPECT_EQ(m_app.GetDiffsCache(), nullptr);
    EXPECT_EQ(m_app.GetCampaignPath(), QString());
    EXPECT_EQ(m_app.GetCampaignFilePath(), QString());
    // The modified flag is the caller's to set.
    EXPECT_TRUE(m_app.IsModified());

    // A second destroy, with nothing left, must not fail and keeps the null state.
    m_app.DestroyCampaignObjects();
    EXPECT_EQ(m_app.GetCampaign(), nullptr);
}

TEST_F(WaveAppCampaign, DataFolderIsMadeBesideTheCampaignFileOnce)
{
    QTemporaryDir folder;
    // With no campaign path there is no data folder, and none is made.
    EXPECT_EQ(m_app.GetCampaignDataFolder(), QString());
    m_app.SetCampaignPath(folder.filePath(QStringLiteral("brand.duv")));
    const QString dataFolder = m_app.GetCampaignDataFolder();
    // The folder takes the campaign file's base name with ".dat" beside it, e.g. brand.duv gives
    // brand.dat, and the getter creates it on disk.
    EXPECT_EQ(QFileInfo(dataFolder).fileName(), QStringLiteral("brand.dat"));
    EXPECT_TRUE(QFileInfo(dataFolder).isDir());
    // A second call gives the same path instead of making another folder.
    EXPECT_EQ(m_app.GetCampaignDataFolder(), dataFolder);
    // Changing the campaign path moves the data folder with it: other.duv gives other.dat.
    m_app.SetCampaignPath(folder.filePath(QStringLiteral("other.duv")));
    EXPECT_EQ(QFileInfo(m_app.GetCampaignDataFolder()).fileName(), QStringLiteral("other.dat"));
}

// A storage object that records the operations the application runs, failing the named one.
class CRecordingStorage : public CDBAccess
{
public:
    QStringList Calls;
    QString Failing;

    // Each read goes through Record, so Calls mirrors exactly the order in which LoadCampaign asks
    // for them.
    bool Open() override { return Record(QStringLiteral("Open")); }
    // Close is not recorded, so Calls holds Open and the reads only, matching kLoadOrder.
    bool Close() override { return true; }
    bool CreateDatabase() override { return Record(QStringLiteral("CreateDatabase")); }
    bool Save(const CCampaign&) override { return Record(QStringLiteral("Save")); }
    bool SaveCampaign(const CCampaign&) override { return Record(QStringLiteral("SaveCampaign")); }
    bool ReadCampaign(CCampaign&) override { return Record(QStringLiteral("ReadCampaign")); }
    bool ReadWaves(CCampaign&) override { return Record(QStringLiteral("ReadWaves")); }
    bool ReadVolumes(CCampaign&) override { return Record(QStringLiteral("ReadVolumes")); }
    bool ReadQuestions(CCampaign&) override { return Record(QStringLiteral("ReadQuestions")); }
    bool ReadQuestionMatchings(CCampaign&) override
    {
        return Record(QStringLiteral("ReadQuestionMatchings"));
    }
    bool ReadQuestionClasses(CCampaign&) override
    {
        return Record(QStringLiteral("ReadQuestionClasses"));
    }
    bool ReadQuestionCaptions(CCampaign&) override
    {
        return Record(QStringLiteral("ReadQuestionCaptions"));
    }
    bool ReadModalityMatchings(CCampaign&) override
    {
        return Record(QStringLiteral("ReadModalityMatchings"));
    }
    bool ReadModalityCaptions(CCampaign&) override
    {
        return Record(QStringLiteral("ReadModalityCaptions"));
    }
    bool ReadModalities(CCampaign&) override { return Record(QStringLiteral("ReadModalities")); }
    bool ReadLanguages(CCampaign&) override { return Record(QStringLiteral("ReadLanguages")); }
    bool ReadModalityMergings(CCampaign&) override
    {
        return Record(QStringLiteral("ReadModalityMergings"));
    }
    bool ReadVersions(CCampaign&) override { return Record(QStringLiteral("ReadVersions")); }
    const QString& GetErrorText() const override { return m_error; }
    void SetErrorText(const QString& text) override { m_error = text; }

private:
    bool Record(const QString& call)
    {
        // The call is logged before the failure check, so the failing step is itself the last
        // entry in Calls.
        Calls.append(call);
        if (call != Failing)
            return true;
        // This text becomes the second argument of the error prompt checked in the failure test.
        m_error = QStringLiteral("Error in ") + call;
        return false;
    }
    QString m_error;
};

// The exact sequence a successful load must call; the failure test also slices it to get the calls
// expected up to each failing step.
const QStringList kLoadOrder = {"Open",
                                "ReadCampaign",
                                "ReadLanguages",
                                "ReadWaves",
                                "ReadVolumes",
                                "ReadQuestions",
                                "ReadQuestionMatchings",
                                "ReadQuestionClasses",
                                "ReadVersions",
                                "ReadQuestionCaptions",
                                "ReadModalities",
                                "ReadModalityMatchings",
                                "ReadModalityCaptions",
                                "ReadModalityMergings"};

TEST_F(WaveAppCampaign, LoadReadsInTheFixedOrder)
{
    CRecordingStorage storage;
    CCampaign campaign;
    SLoadCampaignRecord record;
    record.Campaign = &campaign;
    record.DBAccess = &storage;
    record.Path = QStringLiteral("/studies/brand.duv");
    // Both the return value and the record's Result report success.
    EXPECT_TRUE(LoadCampaign(record));
    EXPECT_TRUE(record.Result);
    EXPECT_EQ(record.Progress, 100);
    EXPECT_EQ(storage.Calls, kLoadOrder);
    // LoadCampaign hands the record's path to the storage object.
    EXPECT_EQ(storage.GetFilePath(), QStringLiteral("/studies/brand.duv"));
    // A successful load shows no prompt.
    EXPECT_TRUE(m_windows.Prompts.isEmpty());
}

TEST_F(WaveAppCampaign, FirstFailingReadEndsTheLoadAndIsShown)
{
    // Each step is made to fail in turn, with its own storage and campaign, so no state carries
    // over between passes.
    for (const QString& failing : kLoadOrder) {
        SCOPED_TRACE(failing.toStdString());
        CRecordingStorage storage;
        storage.Failing = failing;
        CCampaign campaign;
        SLoadCampaignRecord record;
        record.Campaign = &campaign;
        record.DBAccess = &storage;
        record.Path = QStringLiteral("/studies/brand.duv");
        // The window services are shared by every pass, so earlier prompts are cleared first.
        m_windows.Prompts.clear();
        EXPECT_FALSE(LoadCampaign(record));
        EXPECT_FALSE(record.Result);
        // Progress reaches 100 even when the load stops early.
        EXPECT_EQ(record.Progress, 100);
        // The load stops right after the failing call: failing "ReadWaves", at index 3, leaves the
        // four names from Open to ReadWaves.
        EXPECT_EQ(storage.Calls, kLoadOrder.mid(0, kLoadOrder.indexOf(failing) + 1));
        ASSERT_EQ(m_windows.Prompts.size(), 1);
        // The prompt is the campaign database error text filled with the record's path and the
        // storage's error text.
        EXPECT_EQ(m_windows.Prompts[0],
                  FormatString(LoadString(IDS_CAMPAIGN_DATABASE_ERROR),
                               {record.Path, QStringLiteral("Error in ") + failing}));
        // The same text for a load that shows nothing.
        EXPECT_EQ(record.ErrorText, m_windows.Prompts[0]);
    }
}

} // namespace

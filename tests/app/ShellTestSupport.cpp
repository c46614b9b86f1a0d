/*
 * Helpers for shell tests. CShellTest builds a two-wave sample campaign whose volumes point at
 * copies of the sample questionnaires. It writes campaigns to files, opens them in the test
 * application, reads them back, and can make storage fail at a named step. COrdinaryUserScope and
 * its two subclasses loosen folder permissions and switch the file-system identity to an ordinary
 * user when running as root. They then measure whether a folder, or a set of files, really refuses
 * writing, and put identity and permissions back when destroyed. CWorkingFolder switches the
 * current folder for a scope.
 */
#include "ShellTestSupport.h"

#include "model/CampaignDump.h"
#include "model/RecordMakers.h"
#include "questionnaire/Questionnaire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <unistd.h>

using namespace pelko_wave;

namespace shell_test {

CShellTest::CShellTest()
{
    m_app.SetShellWindow(&m_shell);
    // A zero pause so source checks run at once and tests do not wait.
    m_app.SetSourceCheckPause(std::chrono::milliseconds(0));
}

QString CShellTest::CopySample(const QString& sample, const QString& as)
{
    // An empty as keeps the sample's own name; folders are made as needed and any old copy is
    // removed first, because QFile::copy does not overwrite an existing file.
    const QString target = Path(as.isEmpty() ? sample : as);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(QStringLiteral(PLIM_SOURCE_DIR "/samples/") + sample, target))
        << qPrintable(target);
    return target;
}

std::unique_ptr<CCampaign> CShellTest::MakeCampaign()
{
    auto campaign = std::make_unique<CCampaign>();
    campaign->SetName(QStringLiteral("Coffee"));
    // Two languages, the first marked default and made current below.
    for (const int id : {2057, 1036}) {
        auto language = std::make_unique<CLanguage>(id);
        language->SetIsDefault(id == 2057);
        campaign->AddLanguage(std::move(language));
    }
    const char* const waveNames[] = {"Spring", "Autumn"};
    int volumeId = 0;
    // Volume ids run on across waves: wave 1 holds volumes 1 and 2, wave 2 holds 3 and 4, and the
    // first volume of each wave is its main one.
    for (int w = 1; w <= 2; ++w) {
        auto wave = std::make_unique<CWave>();
        wave->SetWaveId(w);
        wave->SetWaveOrder(w);
        wave->SetName(QLatin1String(waveNames[w - 1]));
        // Kept before the move so volumes can still be added to the wave the campaign now owns.
        CWave* added = wave.get();
        campaign->InsertWave(std::move(wave));
        for (int v = 1; v <= 2; ++v) {
            ++volumeId;
            auto volume = std::make_unique<CVolume>();
            volume->SetVolumeId(volumeId);
            volume->SetWaveId(w);
            volume->SetName(QStringLiteral("Volume %1").arg(volumeId));
            volume->SetInheritsFromVolumeId(volumeId);
            volume->SetIsMainVolume(v == 1);
            volume->SetQuestionMatchingMethods({1, 2, 3});
            volume->SetResponseMatchingMethods({2, 1});
            CSourcePath source;
            source.SourceStorageType = 0;
            source.SourceFilePathFormat = PATH_ABSOLUTE;
            // Each volume gets its own copy of its wave's sample, for example wave 2 volume 1 uses
            // sources/w2v1.zoz, for both metadata and case data.
            source.SourceString = CopySample(QStringLiteral("wave%1.zoz").arg(w),
                                             QStringLiteral("sources/w%1v%2.zoz").arg(w).arg(v));
            volume->SetMetaData(source);
            volume->SetCaseData(source);
            added->AddVolume(std::move(volume));
        }
    }
    campaign->SetCurrentLanguageId(2057);
    // The highest wave id and order match the two waves just added.
    campaign->SetMaxWaveId(2);
    campaign->SetMaxWaveOrder(2);
    return campaign;
}

void CShellTest::WriteCampaignFile(const CCampaign& campaign, const QString& path)
{
    CDBAccessDAO storage;
    storage.SetFilePath(path);
    // Save runs only if the database was created; a fatal assertion in this helper returns only
    // from it, so Close is skipped and the caller carries on unless it checks for failure.
    ASSERT_TRUE(storage.CreateDatabase() && storage.Save(campaign))
        << qPrintable(storage.GetErrorText());
    storage.Close();
}

void CShellTest::WriteReconciledCampaign(const QString& path, const QString& sourceCode)
{
    std::unique_ptr<CCampaign> campaign = MakeCampaign();
    // All four volumes made by MakeCampaign are marked reconciled.
    for (int id = 1; id <= 4; ++id)
        campaign->FindVolume(id)->SetStatus(VOLUME_RECONCILED);
    auto question = std::make_unique<CQuestion>();
    question->SetQuestionId(11);
    question->SetOrder(1);
    question->SetShortcut(QStringLiteral("Q11"));
    question->SetElementType(1);
    question->SetQuestionType(1);
    question->SetDeletionWaveId(NO_WAVE_ID);
    question->SetAppearanceVolumeId(1);
    question->SetLinkQuestionId(-1);
    question->SetQuestionClassId(-1);
    campaign->InsertQuestion(std::move(question));
    CVolume& volume = *campaign->FindVolume(1);
    // Question 11 is matched to sourceCode in volume 1 alone, with start and end both volume 1.
    auto matching = MakeQuestionMatching(11, sourceCode, volume);
    matching->SetStartVolumeId(1);
    matching->SetEndVolumeId(1);
    volume.AddQuestionMatching(std::move(matching));
    WriteCampaignFile(*campaign, path);
}

QString CShellTest::SampleCode()
{
    qnr::CQuestionnaire questionnaire;
    EXPECT_TRUE(
        questionnaire.Read(QStringLiteral(PLIM_SOURCE_DIR "/samples/wave1.zoz"), {}, 0, 1033));
    // The code of question 1 in the wave 1 sample, as text.
    return QString::number(questionnaire.GetQuestion(1)->GetCodeQuestion());
}

void CShellTest::OpenCampaignAt(const QString& path)
{
    WriteCampaignFile(*MakeCampaign(), path);
    // On failure the prompts the windows showed are printed; the shell's recorded calls are then
    // cleared so tests see only calls made after opening.
    ASSERT_TRUE(m_app.OpenDocumentFile(path)) << qPrintable(m_windows.Prompts.join('\n'));
    m_shell.Calls.clear();
}

void CShellTest::FailStorageAt(const QString& step)
{
    // An empty step puts back the default factory; otherwise every storage the application makes
    // fails at that step.
    if (step.isEmpty()) {
        m_app.SetStorageFactory({});
        return;
    }
    m_app.SetStorageFactory([step] { return std::make_unique<CFailingStorage>(step); });
}

std::unique_ptr<CCampaign> CShellTest::ReadBack(const QString& path)
{
    CDBAccessDAO storage;
    auto campaign = std::make_unique<CCampaign>();
    SLoadCampaignRecord record;
    record.Campaign = campaign.get();
    record.DBAccess = &storage;
    record.Path = path;
    record.ShowMessages = false;
    // Messages are off so a failed read raises no prompt; the storage is closed either way and
    // null signals failure.
    const bool read = LoadCampaign(record);
    storage.Close();
    return read ? std::move(campaign) : nullptr;
}

namespace {

// The identity of an ordinary user with no rights to the test's files ("nobody").
constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

// Whether a new file can be made in the folder (it is taken away again).
bool CanMakeFileIn(const QString& folder)
{
    const QString probe = QDir(folder).filePath(QStringLiteral(".probe"));
    // O_EXCL makes the probe fail if .probe already exists, which then counts as not writable; the
    // raw open checks access under the current file-system identity.
    const int descriptor =
        ::open(QFile::encodeName(probe).constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    ::unlink(QFile::encodeName(probe).constData());
    return true;
}

// Anyone may read and pass through; anyone may read and write.
constexpr QFile::Permissions kReadAndPass = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kReadAndWrite = QFile::ReadOwner | QFile::WriteOwner |
                                             QFile::ReadGroup | QFile::WriteGroup |
                                             QFile::ReadOther | QFile::WriteOther;

} // namespace

COrdinaryUserScope::~COrdinaryUserScope()
{
    if (m_identityChanged) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    // Root identity comes back first so permissions on files the ordinary user cannot change can
    // be restored; the reverse order leaves a path changed twice at its earliest saved
    // permissions.
    for (auto it = m_permissions.crbegin(); it != m_permissions.crend(); ++it)
        QFile::setPermissions(it->first, it->second);
}

void COrdinaryUserScope::SetPermissions(const QString& path, QFile::Permissions permissions)
{
    // The old permissions are saved before the change so the destructor can undo it.
    m_permissions.append({path, QFile::permissions(path)});
    QFile::setPermissions(path, permissions);
}

void COrdinaryUserScope::OpenFoldersAbove(const QString& path)
{
    // Walks up from the parent of path to, but not including, the root, adding pass-through for
    // group and others wherever others lacked it, so the ordinary user can reach the folder.
    for (QString above = QFileInfo(path).absolutePath(); above != QStringLiteral("/");
         above = QFileInfo(above).absolutePath()) {
        if (!(QFile::permissions(above) & QFile::ExeOther))
            SetPermissions(above, QFile::permissions(above) | QFile::ExeOther | QFile::ExeGroup);
    }
}

void COrdinaryUserScope::BecomeOrdinaryUser()
{
    // Switches only when the effective user is root and has not switched yet; root's file checks
    // ignore permission bits, which is why the switch is needed at all.
    if (::geteuid() != 0 || m_identityChanged)
        return;
    ::setfsgid(kOrdinaryGroup);
    ::setfsuid(kOrdinaryUser);
    m_identityChanged = true;
}

// The files stay readable and writable while the folder loses every write bit; whether a new file
// really cannot be made is then measured, not assumed.
CUnwritableFolder::CUnwritableFolder(const QString& folder)
{
    // The files in it may be read and written by anyone.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        SetPermissions(file.absoluteFilePath(), kReadAndWrite);
    OpenFoldersAbove(folder);
    SetPermissions(folder, kReadAndPass);
    BecomeOrdinaryUser();
    m_unwritable = !CanMakeFileIn(folder);
}

CUnwritableFiles::CUnwritableFiles(const QStringList& files)
{
    constexpr QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    constexpr QFile::Permissions everything = kReadAndWrite | kReadAndPass;
    QStringList folders;
    // Each folder is opened up and made fully writable once, however many files share it, while
    // each file becomes read-only.
    for (const QString& file : files) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder)) {
            folders.append(folder);
            OpenFoldersAbove(folder);
            SetPermissions(folder, everything);
        }
        SetPermissions(file, readOnly);
    }
    BecomeOrdinaryUser();
    m_unwritable = true;
    // m_unwritable holds only if no file opens for writing and every folder still accepts a new
    // file, so the files, not their folders, are what refuse writing.
    for (const QString& file : files) {
        const int descriptor = ::open(QFile::encodeName(file).constData(), O_WRONLY);
        if (descriptor >= 0) {
            ::close(descriptor);
            m_unwritable = false;
        }
    }
    for (const QString& folder : std::as_const(folders))
        m_unwritable = m_unwritable && CanMakeFileIn(folder);
}

// The current folder is saved first; the destructor returns to it.
CWorkingFolder::CWorkingFolder(const QString& folder) : m_before(QDir::currentPath())
{
    EXPECT_TRUE(QDir::setCurrent(folder)) << qPrintable(folder);
}

CWorkingFolder::~CWorkingFolder()
{
    QDir::setCurrent(m_before);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, the same result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString StoredDump(const CCampaign& campaign)
{
    return DumpCampaign(campaign, DUMP_STORED);
}

} // namespace shell_test

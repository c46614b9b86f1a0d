/*
 * Builds a sample campaign of three waves through the application's own commands, saves it to a
 * new database file and opens that file again. It also makes a duplicated question for tests.
 * Every step goes through Run, so the first command that fails stops the build, leaves its text in
 * errorText and returns false. Volumes read their sources from the samples folder of the source
 * tree, and each wave is reconciled once its volumes are in.
 */
#include "support/views/SampleCampaign.h"

#include "app/WaveApp.h"
#include "commands/MatchingCommands.h"
#include "commands/QuestionCommands.h"
#include "commands/ReconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "model/Campaign.h"
#include "model/Question.h"
#include "model/QuestionnaireLoading.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "storage/DBAccessDAO.h"

#include <QDir>
#include <QFile>

#include <chrono>

using namespace pelko_wave;

namespace sample_campaign {

namespace {

// One volume to create: its name, its source file relative to the samples folder, and the source
// type and parent volume id copied into SNewVolumeProperties.
struct SSampleVolume
{
    const char* Name;
    const char* File;
    int SourceType;
    int ParentVolumeId;
};

struct SSampleWave
{
    const char* Name;
    std::vector<SSampleVolume> Volumes;
};

// The name is read before execution, and command is checked for null afterwards. When no command
// or no error text remains, the message falls back on that name.
bool Run(CWaveApp& app, std::unique_ptr<CCmdVirtual> command, QString& errorText)
{
    const QString name = command->GetName();
    if (app.ExecuteCommand(command, nullptr, nullptr, true))
        return true;
    errorText = command ? command->GetErrorText() : QString();
    if (errorText.isEmpty())
        errorText = QStringLiteral("\"%1\" failed.").arg(name);
    return false;
}

} // namespace

bool BuildSampleCampaign(CWaveApp& app, const QString& path, QString& errorText)
{
    const QDir samples(QStringLiteral(PLIM_SOURCE_DIR "/samples"));
    // Each wave lists its volumes in the order they are created. Both volumes of the second wave
    // read the same file.
    const std::vector<SSampleWave> waves = {
        {"Spring", {{"Online", "wave1.zoz", 0, -1}}},
        {"Summer", {{"Online", "wave2.zoz", 0, 1}, {"Phone", "wave2.zoz", 0, 2}}},
        {"Autumn", {{"Online", "wave3.zoz", 0, 2}}},
    };
    CCampaign* campaign = app.GetCampaign();
    if (!campaign) {
        errorText = QStringLiteral("The application has no campaign.");
        return false;
    }
    campaign->SetName(QStringLiteral("Coffee shop tracker"));
    // Wave dates are offsets from this start, each wave four months after the one before (0, 4 and
    // 8 months). Its three dates are the start, 14 days later, and one month later.
    const QDateTime start(QDate(2025, 3, 1), QTime(0, 0));
    int month = 0;
    for (const SSampleWave& setup : waves) {
        if (!Run(app,
                 std::make_unique<CCmdNewWave>(campaign, -1, QString::fromLatin1(setup.Name),
                                               QString(), start.addMonths(month),
                                               start.addMonths(month).addDays(14),
                                               start.addMonths(month + 1)),
                 errorText))
            return false;
        month += 4;
        // The new wave is taken as the campaign's last one.
        CWave* wave = campaign->GetWave(campaign->GetWaveCount() - 1);
        for (const SSampleVolume& volume : setup.Volumes) {
            SNewVolumeProperties properties;
            properties.ParentVolumeId = volume.ParentVolumeId;
            properties.SourceType = volume.SourceType;
            properties.QuestionMatchingMethods = {1, 2, 3};
            properties.ResponseMatchingMethods = {2, 1};
            properties.MetaData.SourceFilePathFormat = PATH_ABSOLUTE;
            // The source is stored as an absolute path into the samples folder.
            properties.MetaData.SourceString = samples.filePath(QString::fromLatin1(volume.File));
            if (!Run(app,
                     std::make_unique<CCmdNewVolume>(campaign, wave,
                                                     QString::fromLatin1(volume.Name), properties),
                     errorText))
                return false;
        }
        // Reconciling waits until every volume of the wave has been added.
        if (!Run(app, std::make_unique<CCmdReconcileWave>(campaign, wave, SReconcileWaveOptions{}),
                 errorText))
            return false;
    }

    // Any earlier file at the path is removed first, so the database is created fresh. A missing
    // file is no error.
    QFile::remove(path);
    CDBAccessDAO storage;
    storage.SetFilePath(path);
    // Save runs only when creation succeeded. Either failure reports the storage's own error text.
    if (!storage.CreateDatabase() || !storage.Save(*campaign)) {
        errorText = storage.GetErrorText();
        return false;
    }
    // The storage is closed before the same path is opened as a document.
    storage.Close();
    app.SetSourceCheckPause(std::chrono::milliseconds(0));
    if (!app.OpenDocumentFile(path)) {
        errorText = QStringLiteral("The sample campaign could not be opened again.");
        return false;
    }
    return true;
}

CQuestion* MakeDuplicateQuestion(CWaveApp& app, int volumeId, const QString& shortcut,
                                 QString& errorText)
{
    CCampaign* campaign = app.GetCampaign();
    CVolume* volume = campaign ? campaign->FindVolume(volumeId) : nullptr;
    CQuestion* original = campaign ? campaign->FindQuestionByShortcut(shortcut) : nullptr;
    // A missing volume, a missing question or a volume whose questionnaire cannot be ensured all
    // give the same message.
    if (!volume || !original || !EnsureVolumeQuestionnaire(*volume)) {
        errorText = QStringLiteral("No volume %1 with question %2.").arg(volumeId).arg(shortcut);
        return nullptr;
    }
    const qnr::CQuestionnaire& questionnaire = volume->GetQuestionnaire();
    const qnr::CQuestion* source = nullptr;
    // The first question of the volume's questionnaire with that shortcut is the source.
    for (int i = 0; i < questionnaire.GetNbreQuestion() && !source; ++i)
        if (questionnaire.GetQuestion(i)->GetShortcut() == shortcut)
            source = questionnaire.GetQuestion(i);
    if (!source) {
        errorText = QStringLiteral("Volume %1's source has no %2.").arg(volumeId).arg(shortcut);
        return nullptr;
    }
    // The original's matching to the source is broken before the new question is made, and the new
    // one is matched to the source afterwards.
    if (!Run(app, std::make_unique<CCmdBreakQuesMatching>(campaign, volume, original, source),
             errorText))
        return nullptr;
    auto made = std::make_unique<CCmdNewQuestion>(campaign, volume, source, -1);
    // The raw pointer is kept because the unique_ptr is moved into Run, and the created question
    // is read from the command afterwards.
    CCmdNewQuestion* newQuestion = made.get();
    if (!Run(app, std::move(made), errorText))
        return nullptr;
    CQuestion* duplicate = newQuestion->GetQuestion();
    if (!Run(app,
             std::make_unique<CCmdCreateQuesMatching>(campaign, volume, duplicate, source,
                                                      SMatchingSettings()),
             errorText))
        return nullptr;
    return duplicate;
}

} // namespace sample_campaign

/*
 * Reconciles one wave of the campaign as an undoable step, prepares default-language captions
 * after it, and builds the composites that run these steps. CCmdReconcileWave snapshots question
 * and response orders, counters and response indexes before the engine runs, keeps the engine's
 * per-volume results, then re-checks the volume trees and snapshots again. Undo takes back the
 * re-checks, then each volume's changes from the last volume to the first, parking the removed
 * objects in one SVolumeRedo per volume, and restores the first snapshot. Redo replays the volumes
 * from first to last, restores the second snapshot and redoes the re-checks. CCmdPrepDefLang keeps
 * the captions and texts the default-language build added or replaced, so it can remove and re-add
 * them.
 */
#include "commands/ReconcileCommands.h"

#include "commands/ChangeRecordHelpers.h"
#include "commands/UnreconcileCommands.h"
#include "model/Campaign.h"
#include "reconcile/VolumeTreeRechecks.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <exception>

using namespace pelko_wave;

namespace {

// Gives each object of the map the text the map holds for it, noting in replaced (when given)
// the text it had, so that the same call on the noted texts puts them back.
template <class TObject>
void SetTexts(const QMap<TObject*, QString>& texts, const QString& (TObject::*get)() const,
              void (TObject::*set)(const QString&), QMap<TObject*, QString>* replaced = nullptr)
{
    // The old text is read before the new one is set, so replaced holds what the object had. Redo
    // passes no map because nothing needs noting then.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (replaced)
            replaced->insert(it.key(), (it.key()->*get)());
        (it.key()->*set)(it.value());
    }
}

// Gives each matching of the map the end volume that the map holds for it.
template <class TMatching> void SetEnds(const QMap<TMatching*, int>& ends)
{
    // Used to put matching ends back to their before-run values on undo, and to their after-run
    // values on redo.
    for (auto it = ends.cbegin(); it != ends.cend(); ++it)
        it.key()->SetEndVolumeId(it.value());
}

} // namespace

// What UndoVolume took out of one volume's run, owned here while the step is undone, plus the
// values the run had left, so that RedoVolume can put them back. The vectors own the removed
// objects; the text maps hold the after-run texts that SetTexts noted while putting the old ones
// back.
struct CCmdReconcileWave::SVolumeRedo
{
    std::vector<std::unique_ptr<CVersion>> Versions;
    std::vector<std::unique_ptr<CQuestionClass>> QuestionClasses;
    std::vector<std::unique_ptr<CLanguage>> Languages;
    std::vector<std::unique_ptr<CQuestion>> Questions;
    std::vector<std::unique_ptr<CModality>> Modalities;
    std::vector<std::unique_ptr<CQuestionCaption>> QuestionCaptions;
    std::vector<std::unique_ptr<CModalityCaption>> ModalityCaptions;
    std::vector<std::unique_ptr<CQuestionMatching>> QuestionMatchings;
    std::vector<std::unique_ptr<CModalityMatching>> ModalityMatchings;
    QMap<CVersion*, QString> VersionLongCaptions;
    QMap<CVersion*, QString> VersionShortCaptions;
    QMap<CQuestionClass*, QString> QuestionClassCaptions;
    // The volume's after-run values, read just before UndoVolume puts back the previous ones.
    int MainVolumeLinkQuestionId = 0;
    int Status = 0;
    CQuestionIndex QuestionIndex;
    // Filled only when the run changed the default language; RedoVolume reads them only in that
    // case too.
    int DefaultLanguageId = 0;
    std::set<int> DefaultLanguages;
    int CurrentLanguageId = 0;
};

void CCmdReconcileWave::SSnapshot::Take(const CCampaign& campaign)
{
    // Cleared first because Take runs on every Do; questions recorded by an earlier take that no
    // longer exist must not remain.
    ResponseIndexes.clear();
    QuestionOrders.Take(campaign);
    ModalityOrders.Take(campaign);
    Counters = SCampaignCounters::Take(campaign);
    // The look-up records are shared copies: taking them costs no more than the orders.
    ResponseIndexes.reserve(campaign.GetQuestionCount());
    // Each question's response index is keyed by its pointer, so Restore writes it back into the
    // same question object.
    for (int i = 0; i < campaign.GetQuestionCount(); ++i)
        ResponseIndexes.insert(campaign.GetQuestion(i),
                               campaign.GetQuestion(i)->GetResponseIndex());
}

void CCmdReconcileWave::SSnapshot::Restore(CCampaign& campaign) const
{
    // Response orders are restored with no campaign argument, so they act on the objects they
    // recorded.
    QuestionOrders.Restore(campaign);
    ModalityOrders.Restore();
    Counters.Restore(campaign);
    for (auto it = ResponseIndexes.cbegin(); it != ResponseIndexes.cend(); ++it)
        it.key()->GetResponseIndex() = it.value();
}

// A null wave is stored with id -1; Do then fails because it needs m_pWave, and FindWave must
// return that same wave.
CCmdReconcileWave::CCmdReconcileWave(CCampaign* campaign, CWave* wave,
                                     const SReconcileWaveOptions& options)
    : CCmdVirtual(campaign), m_pWave(wave), m_waveId(wave ? wave->GetWaveId() : -1),
      m_options(options)
{
}

CCmdReconcileWave::~CCmdReconcileWave() = default;

// Fills results with one entry per volume id and writes the engine's report; the engine may also
// throw, which Do catches.
bool CCmdReconcileWave::RunEngine(ReconcileResultsMap& results, QString& report)
{
    return ReconcileWave(*m_pCampaign, m_waveId, results, report, m_options);
}

bool CCmdReconcileWave::Do(std::unique_ptr<CCallBackInfo>& record)
{
    // Error state is reset so that an earlier failed run's text does not outlive a new attempt.
    SetErrorText(QString());
    m_failureShown = false;
    // Fails without error text when the wave has left the campaign or its id now belongs to
    // another wave object.
    if (!m_pCampaign || !m_pWave || m_pCampaign->FindWave(m_waveId) != m_pWave)
        return false;
    CCampaign& campaign = *m_pCampaign;
    m_before.Take(campaign);
    // The volume order at run time drives TakeBackRun, which walks it backwards, and Redo, which
    // walks it forwards.
    m_volumeOrder.clear();
    for (int v = 0; v < m_pWave->GetVolumeCount(); ++v)
        m_volumeOrder.push_back(m_pWave->GetVolume(v)->GetVolumeId());

    bool done = false;
    QString failure;
    try {
        done = RunEngine(m_results, m_report);
    } catch (const std::exception& error) {
        failure = QString::fromStdString(error.what());
    }
    // The caption libraries were borrowed for the run alone: Undo and Redo replay its changes.
    m_options.Matching.CaptionLibraries.clear();
    // m_results holds only the volumes the engine reached before failing; TakeBackRun undoes
    // those.
    if (!done) {
        // What the volumes already processed changed is taken back: a failed step leaves the
        // campaign as it found it.
        TakeBackRun();
        // The objects parked by that take-back are dropped, because a failed step is never redone.
        m_redo.clear();
        m_results.clear();
        // An exception's text wins; otherwise the engine's report explains the failure.
        SetErrorText(failure.isEmpty() ? m_report : failure);
        // True only for a reported failure (no exception) in an interactive run.
        m_failureShown = failure.isEmpty() && m_options.Interactive;
        return false;
    }

    // The re-checks run before the after-snapshot, so m_after also holds the orders and counters
    // they leave.
    RecheckVolumeTrees();
    m_after.Take(campaign);
    m_undone = false;
    record = CreateCallBackInfo();
    return true;
}

// Only volumes the run produced results for, and that still exist, are checked against each child
// volume. All changes go into one set merged into m_rechecks, which Undo takes back before the run
// itself.
void CCmdReconcileWave::RecheckVolumeTrees()
{
    CCampaign& campaign = *m_pCampaign;
    SVolumeTreeChanges changes;
    for (const auto& [volumeId, results] : m_results) {
        CVolume* volume = campaign.FindVolume(volumeId);
        if (!volume)
            continue;
        for (int c = 0; c < volume->GetChildVolumeCount(); ++c) {
            CVolume* child = volume->GetChildVolumeAt(c);
            RecheckVolumeTreeMatchings(*volume, *child, changes);
            CheckInheritedMatchingsInVolumeTree(campaign, m_options.Matching.NGram, *volume, *child,
                                                changes, true, true);
        }
    }
    m_rechecks.Merge(std::move(changes));
}

void CCmdReconcileWave::UndoVolume(const SReconcileResults& results, SVolumeRedo& redo)
{
    CCampaign& campaign = *m_pCampaign;
    CVolume* volume = campaign.FindVolume(results.VolumeId);
    if (!volume)
        return;

    // The default language, before the languages that may have become default go.
    if (results.DefaultLanguageChanged) {
        // The after-run language state is saved into redo before the previous state overwrites it.
        redo.DefaultLanguageId = campaign.GetDefaultLanguageId();
        redo.DefaultLanguages.clear();
        for (int i = 0; i < campaign.GetLanguageCount(); ++i) {
            CLanguage* language = campaign.GetLanguage(i);
            if (language->IsDefault())
                redo.DefaultLanguages.insert(language->GetLanguageId());
            // Every language of the campaign is reset: default only if its id was in the previous
            // default set.
            language->SetIsDefault(
                results.PreviousDefaultLanguages.count(language->GetLanguageId()) ? 1 : 0);
        }
        campaign.SetDefaultLanguageId(results.PreviousDefaultLanguageId);
        redo.CurrentLanguageId = campaign.GetCurrentLanguageId();
        campaign.SetCurrentLanguageId(results.PreviousCurrentLanguageId);
    }

    // Captions added to items that existed before.
    for (CModalityCaption* caption : results.AddedModalityCaptions) {
        CModality* modality = campaign.GetModalityById(caption->GetModalityId());
        // A caption is removed only while it is still the one its response holds for that
        // language; otherwise it is left alone and Redo does not re-add it.
        if (modality && modality->FindCaption(caption->GetLanguageId()) == caption)
            redo.ModalityCaptions.push_back(modality->RemoveCaption(caption->GetLanguageId()));
    }
    for (CQuestionCaption* caption : results.AddedQuestionCaptions) {
        CQuestion* question = campaign.GetQuestionById(caption->GetQuestionId());
        if (question && question->FindCaption(caption->GetLanguageId()) == caption)
            redo.QuestionCaptions.push_back(question->RemoveCaption(caption->GetLanguageId()));
    }

    // Matchings: ends given back, those made taken out. A volume may have made tens of thousands:
    // each kind is taken out in one pass, as are the responses and questions made.
    SetEnds(results.ModalityEndsBefore);
    redo.ModalityMatchings = volume->RemoveModalityMatchings(
        {results.ModalityMatchingsMade.cbegin(), results.ModalityMatchingsMade.cend()});
    SetEnds(results.QuestionEndsBefore);
    redo.QuestionMatchings = volume->RemoveQuestionMatchings(
        {results.QuestionMatchingsMade.cbegin(), results.QuestionMatchingsMade.cend()});
    // Each new response is first detached from its question, then the campaign hands all of them
    // over to redo in one call.
    for (CModality* modality : results.CreatedModalities) {
        if (CQuestion* question = campaign.GetQuestionById(modality->GetQuestionId()))
            question->RemoveModality(modality->GetModalityId());
    }
    redo.Modalities = campaign.RemoveModalities(results.CreatedModalities);
    redo.Questions = campaign.RemoveQuestions(results.CreatedQuestions);

    // Reference data.
    for (CVersion* version : results.AddedVersions) {
        // A version goes into redo only when the campaign actually gave it up.
        if (auto removed = campaign.RemoveVersion(version->GetVersionId()))
            redo.Versions.push_back(std::move(removed));
    }
    SetTexts(results.OldVersionLongCaptions, &CVersion::GetLongCaption, &CVersion::SetLongCaption,
             &redo.VersionLongCaptions);
    SetTexts(results.OldVersionShortCaptions, &CVersion::GetShortCaption,
             &CVersion::SetShortCaption, &redo.VersionShortCaptions);
    for (CQuestionClass* questionClass : results.AddedQuestionClasses) {
        if (auto removed = campaign.RemoveQuestionClass(questionClass->GetQuestionClassId()))
            redo.QuestionClasses.push_back(std::move(removed));
    }
    SetTexts(results.OldQuestionClassCaptions, &CQuestionClass::GetCaption,
             &CQuestionClass::SetCaption, &redo.QuestionClassCaptions);
    for (CLanguage* language : results.AddedLanguages) {
        if (auto removed = campaign.RemoveLanguage(language->GetLanguageId()))
            redo.Languages.push_back(std::move(removed));
    }

    // Appearance volumes are set back from the before-run maps, one entry per question or response
    // the run changed.
    for (auto it = results.QuestionAppearanceBefore.cbegin();
         it != results.QuestionAppearanceBefore.cend(); ++it)
        it.key()->SetAppearanceVolumeId(it.value());
    for (auto it = results.ModalityAppearanceBefore.cbegin();
         it != results.ModalityAppearanceBefore.cend(); ++it)
        it.key()->SetAppearanceVolumeId(it.value());

    // The after-run values are kept before the previous ones are written, because RedoVolume has
    // no other source for them.
    redo.MainVolumeLinkQuestionId = volume->GetMainVolumeLinkQuestionId();
    redo.Status = volume->GetStatus();
    redo.QuestionIndex = volume->GetQuestionIndex();
    volume->SetMainVolumeLinkQuestionId(results.PreviousMainVolumeLinkQuestionId);
    volume->SetStatus(results.PreviousStatus);
    volume->GetQuestionIndex() = results.PreviousQuestionIndex;
}

// Works in the reverse of UndoVolume's order: reference data first, then questions, responses,
// matchings, captions, appearance and volume values, and the language state last, once every
// language is back.
void CCmdReconcileWave::RedoVolume(const SReconcileResults& results, SVolumeRedo& redo)
{
    CCampaign& campaign = *m_pCampaign;
    CVolume* volume = campaign.FindVolume(results.VolumeId);
    if (!volume)
        return;

    // Each list holds its objects in the order they were first made.
    for (auto& language : redo.Languages)
        campaign.AddLanguage(std::move(language));
    for (auto& questionClass : redo.QuestionClasses)
        campaign.AddQuestionClass(std::move(questionClass));
    SetTexts(redo.QuestionClassCaptions, &CQuestionClass::GetCaption, &CQuestionClass::SetCaption);
    for (auto& version : redo.Versions)
        campaign.AddVersion(std::move(version));
    SetTexts(redo.VersionLongCaptions, &CVersion::GetLongCaption, &CVersion::SetLongCaption);
    SetTexts(redo.VersionShortCaptions, &CVersion::GetShortCaption, &CVersion::SetShortCaption);

    // The questions go back by their orders; the snapshot after the run gives every order back.
    campaign.InsertQuestions(std::move(redo.Questions));
    // The raw pointer is taken before the move, since modality is empty afterwards and the
    // question still needs the response.
    for (auto& modality : redo.Modalities) {
        CModality* raw = modality.get();
        campaign.AddModality(std::move(modality));
        if (CQuestion* question = campaign.GetQuestionById(raw->GetQuestionId()))
            question->InsertModality(raw);
    }

    // Matchings are re-added, then their ends are set to the after-run values the results hold.
    for (auto& matching : redo.QuestionMatchings)
        volume->AddQuestionMatching(std::move(matching));
    SetEnds(results.QuestionEndsAfter);
    for (auto& matching : redo.ModalityMatchings)
        volume->AddModalityMatching(std::move(matching));
    SetEnds(results.ModalityEndsAfter);

    // A caption whose question is gone is not re-added; it is released when redo is reset.
    for (auto& caption : redo.QuestionCaptions) {
        if (CQuestion* question = campaign.GetQuestionById(caption->GetQuestionId()))
            question->AddCaption(std::move(caption));
    }
    for (auto& caption : redo.ModalityCaptions) {
        if (CModality* modality = campaign.GetModalityById(caption->GetModalityId()))
            modality->AddCaption(std::move(caption));
    }

    for (auto it = results.QuestionAppearanceAfter.cbegin();
         it != results.QuestionAppearanceAfter.cend(); ++it)
        it.key()->SetAppearanceVolumeId(it.value());
    for (auto it = results.ModalityAppearanceAfter.cbegin();
         it != results.ModalityAppearanceAfter.cend(); ++it)
        it.key()->SetAppearanceVolumeId(it.value());

    volume->SetMainVolumeLinkQuestionId(redo.MainVolumeLinkQuestionId);
    volume->SetStatus(redo.Status);
    volume->GetQuestionIndex() = redo.QuestionIndex;

    // This runs after the languages are back, so each of them receives its after-run default flag.
    if (results.DefaultLanguageChanged) {
        for (int i = 0; i < campaign.GetLanguageCount(); ++i) {
            CLanguage* language = campaign.GetLanguage(i);
            language->SetIsDefault(redo.DefaultLanguages.count(language->GetLanguageId()) ? 1 : 0);
        }
        campaign.SetDefaultLanguageId(redo.DefaultLanguageId);
        campaign.SetCurrentLanguageId(redo.CurrentLanguageId);
    }
    // Reset leaves the moved-from entries empty and frees anything that was not put back.
    redo = SVolumeRedo();
}

// Volumes are undone last to first, for example 3, 2, 1 for a run over 1, 2, 3. Volumes without
// results are skipped. The before-snapshot then restores orders, counters and response indexes.
void CCmdReconcileWave::TakeBackRun()
{
    m_redo.clear();
    for (auto it = m_volumeOrder.crbegin(); it != m_volumeOrder.crend(); ++it) {
        const auto found = m_results.find(*it);
        if (found == m_results.end())
            continue;
        auto redo = std::make_unique<SVolumeRedo>();
        UndoVolume(*found->second, *redo);
        m_redo[*it] = std::move(redo);
    }
    m_before.Restore(*m_pCampaign);
}

// Undo does not check m_undone; Redo checks it and refuses unless Undo has run.
bool CCmdReconcileWave::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    // The re-checks came after the run: they are taken back first.
    m_rechecks.Undo(*m_pCampaign);
    TakeBackRun();
    m_undone = true;
    record = CreateCallBackInfo();
    return true;
}

bool CCmdReconcileWave::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_undone)
        return false;
    // A volume is replayed only when it has both results and parked objects.
    for (const int volumeId : m_volumeOrder) {
        const auto found = m_results.find(volumeId);
        const auto redo = m_redo.find(volumeId);
        if (found != m_results.end() && redo != m_redo.end())
            RedoVolume(*found->second, *redo->second);
    }
    m_redo.clear();
    // The after-snapshot comes after the replay because re-inserted questions and responses need
    // their run orders back; the re-checks follow it, mirroring Undo.
    m_after.Restore(*m_pCampaign);
    m_rechecks.Redo(*m_pCampaign);
    m_undone = false;
    record = CreateCallBackInfo();
    return true;
}

QString CCmdReconcileWave::GetName() const
{
    return LoadString(IDS_RECONCILE_WAVE);
}

std::unique_ptr<CCallBackInfo> CCmdReconcileWave::CreateCallBackInfo() const
{
    // The record points at the command's results map, so it sees whatever the command holds when
    // the record is read.
    return std::make_unique<CCallBackInfoReconcileWave>(&m_results, m_waveId, m_report);
}

void CCallBackInfoReconcileWave::Describe(CChangeScope& scope) const
{
    // New campaign questions and responses, matchings and the volumes' states.
    AddWave(scope, WaveId);
    // Reconciling adds questions and responses, so orders always count as changed.
    scope.Order = true;
    // The first volume of a campaign's one wave gives the campaign its default language, and a
    // volume may bring languages the campaign lacked: the campaign's own properties change then.
    // (Reconciling a wave anew has no step of the default language's captions to name them.)
    if (Results)
        for (const auto& [volumeId, results] : *Results)
            if (results && (results->DefaultLanguageChanged || !results->AddedLanguages.isEmpty()))
                scope.Campaign = true;
}

// ---------------------------------------------------------------------------------------------

CCmdPrepDefLang::CCmdPrepDefLang(CCampaign* campaign) : CCmdVirtual(campaign) {}

CCmdPrepDefLang::~CCmdPrepDefLang() = default;

bool CCmdPrepDefLang::Do(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_pCampaign)
        return false;
    // The build notes in m_before every caption it added and every text it replaced.
    BuildDefaultLanguageCaptions(*m_pCampaign, &m_before);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdPrepDefLang::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    CCampaign& campaign = *m_pCampaign;
    // m_after is rebuilt on each Undo from the texts Do had set, so Redo can set them again.
    m_after = SPrepDefLangState();
    // The texts first: a caption made by Do may also have had its other text set.
    SetTexts(m_before.OldQuestionLongCaptions, &CQuestionCaption::GetLongCaption,
             &CQuestionCaption::SetLongCaption, &m_after.OldQuestionLongCaptions);
    SetTexts(m_before.OldQuestionShortCaptions, &CQuestionCaption::GetShortCaption,
             &CQuestionCaption::SetShortCaption, &m_after.OldQuestionShortCaptions);
    SetTexts(m_before.OldModalityShortCaptions, &CModalityCaption::GetShortCaption,
             &CModalityCaption::SetShortCaption, &m_after.OldModalityShortCaptions);
    // Added captions are removed newest first. For additions a, b, c the vector gets c, b, a,
    // which Redo walks backwards to add a, b, c.
    for (auto it = m_before.AddedQuestionCaptions.crbegin();
         it != m_before.AddedQuestionCaptions.crend(); ++it) {
        CQuestion* question = campaign.GetQuestionById((*it)->GetQuestionId());
        if (question && question->FindCaption((*it)->GetLanguageId()) == *it)
            m_questionCaptions.push_back(question->RemoveCaption((*it)->GetLanguageId()));
    }
    for (auto it = m_before.AddedModalityCaptions.crbegin();
         it != m_before.AddedModalityCaptions.crend(); ++it) {
        CModality* modality = campaign.GetModalityById((*it)->GetModalityId());
        if (modality && modality->FindCaption((*it)->GetLanguageId()) == *it)
            m_modalityCaptions.push_back(modality->RemoveCaption((*it)->GetLanguageId()));
    }
    record = CreateCallBackInfo();
    return true;
}

bool CCmdPrepDefLang::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    CCampaign& campaign = *m_pCampaign;
    // Responses' captions go back before questions', the reverse of Undo, and each list is walked
    // backwards to restore the order they were first added in.
    for (auto it = m_modalityCaptions.rbegin(); it != m_modalityCaptions.rend(); ++it) {
        if (CModality* modality = campaign.GetModalityById((*it)->GetModalityId()))
            modality->AddCaption(std::move(*it));
    }
    m_modalityCaptions.clear();
    for (auto it = m_questionCaptions.rbegin(); it != m_questionCaptions.rend(); ++it) {
        if (CQuestion* question = campaign.GetQuestionById((*it)->GetQuestionId()))
            question->AddCaption(std::move(*it));
    }
    m_questionCaptions.clear();
    // Texts are set last, mirroring Undo, which set them first; the captions they target are
    // attached again by then.
    SetTexts(m_after.OldQuestionLongCaptions, &CQuestionCaption::GetLongCaption,
             &CQuestionCaption::SetLongCaption);
    SetTexts(m_after.OldQuestionShortCaptions, &CQuestionCaption::GetShortCaption,
             &CQuestionCaption::SetShortCaption);
    SetTexts(m_after.OldModalityShortCaptions, &CModalityCaption::GetShortCaption,
             &CModalityCaption::SetShortCaption);
    record = CreateCallBackInfo();
    return true;
}

QString CCmdPrepDefLang::GetName() const
{
    return LoadString(IDS_PREPARE_DEFAULT_LANGUAGE);
}

std::unique_ptr<CCallBackInfo> CCmdPrepDefLang::CreateCallBackInfo() const
{
    // The record points at m_before, the build's own list of added and replaced captions.
    return std::make_unique<CCallBackInfoPrepDefLang>(&m_before);
}

void CCallBackInfoPrepDefLang::Describe(CChangeScope& scope) const
{
    // Captions of the default language added or replaced all over the campaign.
    scope.Campaign = true;
    scope.AllWaves = true;
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<CMetaReconcileWaveCmd> MakeReconcileWaveCmd(CCampaign* campaign, CWave* wave,
                                                            const SReconcileWaveOptions& options)
{
    // Without a wave there is no composite; the caller receives null.
    if (!wave)
        return nullptr;
    auto composite = std::make_unique<CMetaReconcileWaveCmd>(IDS_RECONCILE_WAVE, wave->GetWaveId());
    // The default-language step is added after the reconcile step, so it works on the captions the
    // reconcile brought in.
    composite->AddCmd(std::make_unique<CCmdReconcileWave>(campaign, wave, options));
    composite->AddCmd(std::make_unique<CCmdPrepDefLang>(campaign));
    return composite;
}

std::unique_ptr<CMetaReReconcileWaveCmd>
MakeReReconcileWaveCmd(CCampaign* campaign, CWave* wave, bool keepChapters,
                       const SReconcileWaveOptions& options)
{
    if (!wave)
        return nullptr;
    auto composite =
        std::make_unique<CMetaReReconcileWaveCmd>(IDS_RERECONCILE_WAVE, wave->GetWaveId());
    // Volumes are unreconciled last to first (for example 2, 1, 0), then the whole wave is
    // reconciled once. No default-language step is added here.
    for (int v = wave->GetVolumeCount() - 1; v >= 0; --v)
        composite->AddCmd(std::make_unique<CCmdUnreconcileVolume>(
            campaign, wave->GetVolume(v)->GetVolumeId(), keepChapters));
    composite->AddCmd(std::make_unique<CCmdReconcileWave>(campaign, wave, options));
    return composite;
}

const CCmdReconcileWave* FindReconcileStep(const CMetaCmd& composite)
{
    // Returns the first step that is a CCmdReconcileWave, or null when the composite holds none.
    for (int i = 0; i < composite.GetCmdCount(); ++i)
        if (const auto* step = dynamic_cast<const CCmdReconcileWave*>(composite.GetCmd(i)))
            return step;
    return nullptr;
}

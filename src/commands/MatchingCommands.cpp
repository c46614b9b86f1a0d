/*
 * Commands that make, break and remove question and response matchings across the volumes of a
 * campaign. Each Do passes every matching it adds, removes or re-ends through m_changes, so
 * CCmdMatchingBase::Undo and Redo replay it; other changes (new responses, taken-over captions,
 * response order) go through UndoOther and RedoOther. Breaking uses CutOrRemove: a matching
 * inherited from before the volume is ended at the volume's cut point, and one starting at the
 * volume is removed. Making a matching then walks the child volumes to bring their matchings in
 * line. Do, Undo and Redo each hand back a fresh record from CreateCallBackInfo.
 */
#include "commands/MatchingCommands.h"

#include "commands/ChangeRecordHelpers.h"
#include "model/Campaign.h"
#include "model/EditRoutines.h"
#include "model/ModelHelpers.h"
#include "model/QuestionKinds.h"
#include "model/QuestionnaireLoading.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/LanguageReconciliation.h"
#include "reconcile/ResponseMatching.h"
#include "reconcile/VolumeTreeRechecks.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <set>

using namespace pelko_wave;

namespace {

// Brings the matchings of the question in the volumes below the volume into line with the
// volume's (after a matching was made there), child by child.
void WalkVolumeTree(CCampaign& campaign, const CNGramSettings& nGram, CVolume& volume,
                    const CQuestion& question, CMatchingChanges& changes)
{
    // Each child gets its own SVolumeTreeChanges, merged straight away, so every change of the
    // walk joins the command's undo data.
    for (int c = 0; c < volume.GetChildVolumeCount(); ++c) {
        CVolume& child = *volume.GetChildVolumeAt(c);
        SVolumeTreeChanges tree;
        RecheckVolumeTreeModalityMatchings(volume, child, question, tree);
        CheckInheritedMatchingOfQuestionInVolumeTree(campaign, nGram, volume, child, question, tree,
                                                     false, true);
        changes.Merge(std::move(tree));
    }
}

// Breaks the matching found for the volume: one that starts before the volume (and can be cut,
// the volume having a parent) ends before it; one that starts at the volume is taken out.
// Returns whether it was cut.
template <class M>
bool CutOrRemove(CCampaign& campaign, CVolume& volume, M& matching, CMatchingChanges& changes)
{
    // The cut point is -1 for a volume without a parent, or whose parent is itself, so such a
    // volume always removes the matching instead of cutting it.
    const int cut = GetCutPoint(volume);
    // Only a matching that started in a volume before this one can be ended early. A matching that
    // starts at this volume has nothing earlier to keep, so it goes, with this volume as the
    // fallback holder.
    if (cut >= 0 && campaign.IsVolumeBefore(matching.GetStartVolumeId(), volume.GetVolumeId())) {
        changes.SetEnd(matching, cut);
        return true;
    }
    changes.Remove(campaign, &matching, &volume);
    return false;
}

// The question's matching and its responses' matchings that hold at the volume, broken there:
// what starts before the volume is cut, what starts at it is taken out. Nothing when no matching
// of the question holds at the volume.
bool BreakQuestionAt(CCampaign& campaign, CVolume& volume, const CQuestion& question,
                     CMatchingChanges& changes, bool ownTakesSubtree)
{
    const int volumeId = volume.GetVolumeId();
    CQuestionMatching* matching =
        volume.FindQuestionMatchingInherited(question.GetQuestionId(), volumeId);
    if (!matching)
        return false;
    // When the question matching was cut, each response matching that holds at the volume is cut
    // or removed the same way, so no response matching outlives its question's.
    if (CutOrRemove(campaign, volume, *matching, changes)) {
        for (CModality* response : question.GetModalities()) {
            if (CModalityMatching* held =
                    volume.FindModalityMatchingInherited(response->GetModalityId(), volumeId))
                CutOrRemove(campaign, volume, *held, changes);
        }
        return true;
    }
    // When the question matching was removed and ownTakesSubtree is set, the response matchings of
    // the question collected over the volume's subtree are removed. No holder is given, so each is
    // looked up by its VolumeID.
    if (ownTakesSubtree) {
        QList<CModalityMatching*> responses;
        volume.CollectModalityMatchingsInSubtree(volumeId, question.GetQuestionId(), responses,
                                                 true);
        for (CModalityMatching* held : responses)
            changes.Remove(campaign, held);
    } else {
        // Only what the volume holds itself; what it inherits stays where it is.
        for (CModality* response : question.GetModalities()) {
            CModalityMatching* held =
                volume.FindModalityMatchingInherited(response->GetModalityId(), volumeId);
            if (held && volume.FindModalityMatching(response->GetModalityId()) == held)
                changes.Remove(campaign, held, &volume);
        }
    }
    return true;
}

// Takes out the question's response matchings that the volume and the volumes below it hold
// themselves under the question matching (the one valid there), where the source question that
// matching names lacks their source response: made under another matching of the question, or
// left behind when one was broken, they would name answers the source does not have.
void TakeOutUnsourcedModalityMatchings(CCampaign& campaign, CVolume& volume,
                                       const CQuestionMatching& matching, CMatchingChanges& changes,
                                       std::set<CVolume*>& visited)
{
    // Guards against reaching the same volume twice through the child lists; a second visit
    // returns at once.
    if (!visited.insert(&volume).second)
        return;
    const int volumeId = volume.GetVolumeId();
    const int questionId = matching.GetQuestionId();
    // The check runs only where this matching is the one valid for the volume. The recursion below
    // still visits every child, because a deeper volume may inherit the matching again.
    if (volume.FindQuestionMatchingInherited(questionId, volumeId) == &matching &&
        EnsureVolumeQuestionnaire(volume)) {
        // The source id is stored as text and converted with toInt. A text that is not a number
        // gives 0, and the lookup then decides.
        if (const qnr::CQuestion* source =
                volume.GetQuestionnaire().FindQuestionById(matching.GetSourceId().toInt())) {
            // The volume's own matchings of this question only, through its index by question:
            // a wave's questions matched one by one stay linear in the wave's matchings.
            QList<CModalityMatching*> own;
            volume.CollectModalityMatchingsOfQuestion(volumeId, questionId, own, false);
            // The unsourced matchings are gathered first and removed afterwards, so the check
            // covers every matching before any is removed.
            std::vector<CModalityMatching*> unsourced;
            for (CModalityMatching* matching : own) {
                if (!source->FindModaliteById(matching->GetModalitySourceId().toInt()))
                    unsourced.push_back(matching);
            }
            for (CModalityMatching* matching : unsourced)
                changes.Remove(campaign, matching, &volume);
        }
    }
    for (int c = 0; c < volume.GetChildVolumeCount(); ++c)
        TakeOutUnsourcedModalityMatchings(campaign, *volume.GetChildVolumeAt(c), matching, changes,
                                          visited);
}

} // namespace

// Waves in their campaign order, then each wave's volumes in their order within it. The result is
// a fresh vector whose pointers the campaign still owns.
std::vector<CVolume*> GetVolumesInCampaignOrder(const CCampaign& campaign)
{
    std::vector<CVolume*> volumes;
    for (int w = 0; w < campaign.GetWaveCount(); ++w) {
        const CWave& wave = *campaign.GetWave(w);
        for (int v = 0; v < wave.GetVolumeCount(); ++v)
            volumes.push_back(wave.GetVolume(v));
    }
    return volumes;
}

namespace {

// The pivot itself counts, since IsVolumeBefore is false for it. The first volume at or after the
// pivot where find succeeds ends the search with true.
template <class Find> bool IsMatchedFrom(const CCampaign& campaign, int pivotVolumeId, Find find)
{
    for (const CVolume* volume : GetVolumesInCampaignOrder(campaign)) {
        if (!campaign.IsVolumeBefore(volume->GetVolumeId(), pivotVolumeId) && find(*volume))
            return true;
    }
    return false;
}

} // namespace

bool IsQuestionMatchedFrom(const CCampaign& campaign, int questionId, int pivotVolumeId)
{
    return IsMatchedFrom(campaign, pivotVolumeId, [questionId](const CVolume& volume) {
        return volume.FindQuestionMatchingInherited(questionId, volume.GetVolumeId()) != nullptr;
    });
}

bool IsModalityMatchedFrom(const CCampaign& campaign, int modalityId, int pivotVolumeId)
{
    return IsMatchedFrom(campaign, pivotVolumeId, [modalityId](const CVolume& volume) {
        return volume.FindModalityMatchingInherited(modalityId, volume.GetVolumeId()) != nullptr;
    });
}

// The first volume, in campaign order, whose wave is not before waveId, which may be a volume of
// waveId itself. Returns -1 when every wave comes before it.
int GetFirstVolumeIdFromWave(const CCampaign& campaign, int waveId)
{
    for (const CVolume* volume : GetVolumesInCampaignOrder(campaign)) {
        if (!campaign.IsWaveBefore(volume->GetWaveId(), waveId))
            return volume->GetVolumeId();
    }
    return -1;
}

// The volume's parent gives the latest volume before this one, and its own id when it reports
// none. The result is where a matching broken at this volume ends.
int GetCutPoint(const CVolume& volume)
{
    const CVolume* parent = volume.GetParent();
    if (!parent || parent == &volume)
        return -1;
    const int latest = parent->FindLatestVolumeBefore(volume.GetVolumeId());
    return latest == -1 ? parent->GetVolumeId() : latest;
}

// Frame ---------------------------------------------------------------------------------------

bool CCmdMatchingBase::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    // When replay is refused, nothing changes and record stays untouched. Undo reverses the
    // matchings first and the other changes after, and Redo does the reverse of that.
    if (!CanReplay())
        return false;
    m_changes.Undo(*m_pCampaign);
    UndoOther();
    record = CreateCallBackInfo();
    return true;
}

bool CCmdMatchingBase::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!CanReplay())
        return false;
    RedoOther();
    m_changes.Redo(*m_pCampaign);
    record = CreateCallBackInfo();
    return true;
}

CAddedModalityCaptions::CAddedModalityCaptions() = default;
CAddedModalityCaptions::~CAddedModalityCaptions() = default;

// One entry per language, with Owned null, which means the caption is still on the response.
void CAddedModalityCaptions::Add(CModality& modality, const std::vector<int>& languageIds)
{
    for (const int languageId : languageIds)
        m_added.push_back({&modality, languageId, nullptr});
}

void CAddedModalityCaptions::TakeOut()
{
    // Removed in reverse order of addition. Entries already holding their caption are skipped, so
    // a second TakeOut changes nothing.
    for (auto it = m_added.rbegin(); it != m_added.rend(); ++it) {
        if (!it->Owned)
            it->Owned = it->Modality->RemoveCaption(it->LanguageId);
    }
}

void CAddedModalityCaptions::PutBack()
{
    for (SAdded& added : m_added) {
        if (added.Owned)
            added.Modality->AddCaption(std::move(added.Owned));
    }
}

namespace {

// The source response's captions in the languages the response has none in, noted for undo.
void TakeOverCaptions(const CQuestion& question, CModality& modality, const qnr::CModalite& source,
                      CAddedModalityCaptions& captions)
{
    // AddMissingModalityCaptionsFromSource reports the captions it added. Only their languages are
    // kept, enough for TakeOut to remove each by language.
    QList<CModalityCaption*> added;
    AddMissingModalityCaptionsFromSource(question, modality, source, &added);
    std::vector<int> languages;
    for (const CModalityCaption* caption : added)
        languages.push_back(caption->GetLanguageId());
    captions.Add(modality, languages);
}

} // namespace

// Create question matching --------------------------------------------------------------------

CCmdCreateQuesMatching::CCmdCreateQuesMatching(CCampaign* campaign, CVolume* volume,
                                               CQuestion* question,
                                               const qnr::CQuestion* sourceQuestion,
                                               const SMatchingSettings& matching)
    : CCmdMatchingBase(campaign), m_volume(volume), m_question(question),
      m_sourceQuestion(sourceQuestion), m_matching(matching)
{
}

CCmdCreateQuesMatching::~CCmdCreateQuesMatching() = default;

bool CCmdCreateQuesMatching::Do(std::unique_ptr<CCallBackInfo>& record)
{
    // A second own matching of one question in one volume would leave the volume's lookups
    // finding only the first.
    if (m_volume->FindQuestionMatching(m_question->GetQuestionId()))
        return false;
    CCampaign& campaign = *m_pCampaign;
    // The source question's code, as text, is what the new question matching names as its source.
    const QString code = QString::number(m_sourceQuestion->GetCodeQuestion());
    // The pointer stays valid while the command lives, because m_changes owns the matching
    // whenever the volume does not.
    const CQuestionMatching* made =
        m_changes.Add(campaign, MakeQuestionMatching(m_question->GetQuestionId(), code, *m_volume));
    // Response matchings the new source question lacks go before the responses are matched.
    std::set<CVolume*> visited;
    TakeOutUnsourcedModalityMatchings(campaign, *m_volume, *made, m_changes, visited);

    if (IsQuestionWithResponses(*m_question)) {
        // The response order is taken before and after the response changes, so UndoOther and
        // RedoOther can each restore its own side.
        m_ordersBefore.Take(*m_question);
        // The index is cleared so that what MatchQuestionResponses fills in comes from this
        // matching alone. NewMatchings maps response ids to source codes, and UnmatchedSources
        // lists source codes that no response took.
        m_question->ClearResponseIndex();
        // The captions are compared as a reconciliation of the volume compares them: in the
        // languages chosen for its questionnaire, with the caption libraries of the settings.
        const CComparisonLanguagesScope languages(campaign, m_volume->GetQuestionnaire(),
                                                  m_volume->GetWaveId());
        SResponseMatchingOptions options;
        options.UseCaptionLibraries = m_matching.HasCaptionLibraries();
        options.Matching = m_matching;
        QString report;
        MatchQuestionResponses(report, *m_volume, *m_question, *m_sourceQuestion,
                               m_volume->GetWaveId(), options);
        const CResponseIndex index = m_question->GetResponseIndex();
        for (auto it = index.NewMatchings.cbegin(); it != index.NewMatchings.cend(); ++it) {
            CModality* response = campaign.GetModalityById(it.key());
            // A response id the campaign does not know gets no matching and no captions.
            if (!response)
                continue;
            m_changes.Add(campaign,
                          MakeModalityMatching(it.key(), it.value(), *m_volume, *m_question));
            if (const qnr::CModalite* source =
                    m_sourceQuestion->FindModaliteById(it.value().toInt()))
                TakeOverCaptions(*m_question, *response, *source, m_captions);
        }
        for (const QString& sourceCode : index.UnmatchedSources) {
            const qnr::CModalite* source = m_sourceQuestion->FindModaliteById(sourceCode.toInt());
            if (!source)
                continue;
            // A source response that no existing response took becomes a new response, added to
            // the campaign and the question. Its entry has Owned null while the campaign owns it,
            // and it is then matched to its source.
            std::unique_ptr<CModality> response =
                CreateModalityFromSource(campaign, *m_volume, *m_question, *source, -1, false);
            AddModalityCaptionsFromSource(*m_question, *response, *source);
            CModality* raw = response.get();
            campaign.AddModality(std::move(response));
            m_question->InsertModality(raw);
            m_madeModalities.push_back({raw, nullptr});
            m_changes.Add(campaign, MakeModalityMatching(raw->GetModalityId(),
                                                         QString::number(source->GetCode()),
                                                         *m_volume, *m_question));
        }
        m_ordersAfter.Take(*m_question);
    }

    // The walk runs once every matching of the question and its responses is in the volume, so the
    // child volumes are brought in line with the final state.
    WalkVolumeTree(campaign, m_matching.NGram, *m_volume, *m_question, m_changes);
    // The libraries were borrowed for the matching alone: Undo and Redo replay the changes.
    m_matching.CaptionLibraries.clear();
    record = CreateCallBackInfo();
    return true;
}

void CCmdCreateQuesMatching::UndoOther()
{
    m_captions.TakeOut();
    // New responses are removed in reverse order of creation, from the question and then from the
    // campaign. The campaign's returned ownership is kept for Redo.
    for (auto it = m_madeModalities.rbegin(); it != m_madeModalities.rend(); ++it) {
        m_question->RemoveModality(it->Modality->GetModalityId());
        it->Owned = m_pCampaign->RemoveModality(it->Modality->GetModalityId());
    }
    // The old order is restored after the new responses are gone, so it names only responses that
    // exist.
    m_ordersBefore.Restore();
}

void CCmdCreateQuesMatching::RedoOther()
{
    // Entries without Owned are in the model already and are skipped. Captions go back after the
    // responses, and the new order is restored last.
    for (SMadeModality& made : m_madeModalities) {
        if (!made.Owned)
            continue;
        m_pCampaign->AddModality(std::move(made.Owned));
        m_question->InsertModality(made.Modality);
    }
    m_captions.PutBack();
    m_ordersAfter.Restore();
}

QString CCmdCreateQuesMatching::GetName() const
{
    return LoadString(IDS_CREATE_QUESTION_MATCHING);
}

std::unique_ptr<CCallBackInfo> CCmdCreateQuesMatching::CreateCallBackInfo() const
{
    // The record's field is non-const, so the const is cast away here.
    return std::make_unique<CCallBackInfoCreateQuesMatching>(
        m_volume, m_question, const_cast<qnr::CQuestion*>(m_sourceQuestion));
}

void CCallBackInfoCreateQuesMatching::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
}

void CCallBackInfoCreateQuesMatching::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // A null Volume passes -1 as the volume id to FocusQuestion.
    FocusQuestion(focus, Question, Volume ? Volume->GetVolumeId() : -1);
    focus.Highlight = phase == EStepPhase::Done;
}

// Create response matching --------------------------------------------------------------------

CCmdCreateModMatching::CCmdCreateModMatching(CCampaign* campaign, CVolume* volume,
                                             CModality* modality,
                                             const qnr::CModalite* sourceModality,
                                             const CNGramSettings& nGram)
    : CCmdMatchingBase(campaign), m_volume(volume), m_modality(modality),
      m_sourceModality(sourceModality), m_nGram(nGram)
{
}

CCmdCreateModMatching::~CCmdCreateModMatching() = default;

bool CCmdCreateModMatching::Do(std::unique_ptr<CCallBackInfo>& record)
{
    CCampaign& campaign = *m_pCampaign;
    CQuestion* question = campaign.GetQuestionById(m_modality->GetQuestionId());
    // Refused when the response's question is unknown, or when the volume already holds its own
    // matching of the response; nothing is changed then.
    if (!question || m_volume->FindModalityMatching(m_modality->GetModalityId()))
        return false;
    // The source response's captions are taken over before the matching is made, and noted in
    // m_captions for UndoOther.
    TakeOverCaptions(*question, *m_modality, *m_sourceModality, m_captions);
    m_changes.Add(campaign, MakeModalityMatching(m_modality->GetModalityId(),
                                                 QString::number(m_sourceModality->GetCode()),
                                                 *m_volume, *question));
    WalkVolumeTree(campaign, m_nGram, *m_volume, *question, m_changes);
    record = CreateCallBackInfo();
    return true;
}

void CCmdCreateModMatching::UndoOther()
{
    m_captions.TakeOut();
}

void CCmdCreateModMatching::RedoOther()
{
    m_captions.PutBack();
}

QString CCmdCreateModMatching::GetName() const
{
    return LoadString(IDS_CREATE_RESPONSE_MATCHING);
}

std::unique_ptr<CCallBackInfo> CCmdCreateModMatching::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoCreateModMatching>(
        m_volume, m_modality, const_cast<qnr::CModalite*>(m_sourceModality));
}

void CCallBackInfoCreateModMatching::Describe(CChangeScope& scope) const
{
    AddResponse(scope, Modality);
}

void CCallBackInfoCreateModMatching::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    FocusResponse(focus, Modality);
    focus.Highlight = phase == EStepPhase::Done;
}

// Break ---------------------------------------------------------------------------------------

CCmdBreakQuesMatching::CCmdBreakQuesMatching(CCampaign* campaign, CVolume* volume,
                                             CQuestion* question, const QString& sourceCode)
    : CCmdMatchingBase(campaign), m_volume(volume), m_question(question), m_sourceCode(sourceCode)
{
}

// Built from a source question instead of a code text; m_sourceCode is then left as it is
// default-constructed.
CCmdBreakQuesMatching::CCmdBreakQuesMatching(CCampaign* campaign, CVolume* volume,
                                             CQuestion* question,
                                             const qnr::CQuestion* sourceQuestion)
    : CCmdMatchingBase(campaign), m_volume(volume), m_question(question),
      m_sourceQuestion(sourceQuestion)
{
}

CCmdBreakQuesMatching::~CCmdBreakQuesMatching() = default;

bool CCmdBreakQuesMatching::Do(std::unique_ptr<CCallBackInfo>& record)
{
    // With ownTakesSubtree set, removing the question matching also removes its response matchings
    // across the volume's subtree. Do fails only when no matching of the question holds at the
    // volume.
    if (!BreakQuestionAt(*m_pCampaign, *m_volume, *m_question, m_changes, true))
        return false;
    record = CreateCallBackInfo();
    return true;
}

QString CCmdBreakQuesMatching::GetName() const
{
    return LoadString(IDS_BREAK_QUESTION_MATCHING_COMMAND);
}

std::unique_ptr<CCallBackInfo> CCmdBreakQuesMatching::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoBreakQuesMatching>(
        m_volume, m_question, const_cast<qnr::CQuestion*>(m_sourceQuestion));
}

void CCallBackInfoBreakQuesMatching::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
}

void CCallBackInfoBreakQuesMatching::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    FocusQuestion(focus, Question, Volume ? Volume->GetVolumeId() : -1);
    focus.Highlight = phase == EStepPhase::Done;
}

CCmdBreakModMatching::CCmdBreakModMatching(CCampaign* campaign, CVolume* volume,
                                           CModality* modality, const QString& sourceCode)
    : CCmdMatchingBase(campaign), m_volume(volume), m_modality(modality), m_sourceCode(sourceCode)
{
}

CCmdBreakModMatching::CCmdBreakModMatching(CCampaign* campaign, CVolume* volume,
                                           CModality* modality,
                                           const qnr::CModalite* sourceModality)
    : CCmdMatchingBase(campaign), m_volume(volume), m_modality(modality),
      m_sourceModality(sourceModality)
{
}

CCmdBreakModMatching::~CCmdBreakModMatching() = default;

bool CCmdBreakModMatching::Do(std::unique_ptr<CCallBackInfo>& record)
{
    // The matching that holds at the volume, its own or an inherited one; CutOrRemove then ends it
    // before the volume or removes it.
    CModalityMatching* matching = m_volume->FindModalityMatchingInherited(
        m_modality->GetModalityId(), m_volume->GetVolumeId());
    if (!matching)
        return false;
    CutOrRemove(*m_pCampaign, *m_volume, *matching, m_changes);
    record = CreateCallBackInfo();
    return true;
}

QString CCmdBreakModMatching::GetName() const
{
    return LoadString(IDS_BREAK_RESPONSE_MATCHING_COMMAND);
}

std::unique_ptr<CCallBackInfo> CCmdBreakModMatching::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoBreakModMatching>(
        m_volume, m_modality, const_cast<qnr::CModalite*>(m_sourceModality));
}

void CCallBackInfoBreakModMatching::Describe(CChangeScope& scope) const
{
    AddResponse(scope, Modality);
}

void CCallBackInfoBreakModMatching::DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const
{
    FocusResponse(focus, Modality);
}

// Deep break ----------------------------------------------------------------------------------

CCmdDeepBreakQuesMatching::CCmdDeepBreakQuesMatching(CCampaign* campaign, CQuestion* question,
                                                     const qnr::CQuestion* sourceQuestion,
                                                     int pivotVolumeId)
    : CCmdMatchingBase(campaign), m_question(question), m_sourceQuestion(sourceQuestion),
      m_pivotVolumeId(pivotVolumeId)
{
}

CCmdDeepBreakQuesMatching::~CCmdDeepBreakQuesMatching() = default;

bool CCmdDeepBreakQuesMatching::Do(std::unique_ptr<CCallBackInfo>& record)
{
    // The pivot and every later volume, each looking up the matching that holds for itself:
    // once a matching is cut before a volume, the volumes after it find it no more.
    for (CVolume* volume : GetVolumesInCampaignOrder(*m_pCampaign)) {
        if (m_pCampaign->IsVolumeBefore(volume->GetVolumeId(), m_pivotVolumeId))
            continue;
        // ownTakesSubtree is false because the loop itself visits each later volume, where
        // BreakQuestionAt deals with that volume's own response matchings.
        BreakQuestionAt(*m_pCampaign, *volume, *m_question, m_changes, false);
    }
    record = CreateCallBackInfo();
    return true;
}

QString CCmdDeepBreakQuesMatching::GetName() const
{
    return LoadString(IDS_BREAK_QUESTION_MATCHING_COMMAND);
}

std::unique_ptr<CCallBackInfo> CCmdDeepBreakQuesMatching::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoDeepBreakQuesMatching>(
        m_question, const_cast<qnr::CQuestion*>(m_sourceQuestion), m_pivotVolumeId);
}

void CCallBackInfoDeepBreakQuesMatching::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
}

void CCallBackInfoDeepBreakQuesMatching::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // The focus uses the pivot volume's id.
    FocusQuestion(focus, Question, VolumeId);
    focus.Highlight = phase == EStepPhase::Done;
}

CCmdBreakMatchingsAcrossLoops::CCmdBreakMatchingsAcrossLoops(CCampaign* campaign, CQuestion* loop,
                                                             int fromVolumeId)
    : CCmdMatchingBase(campaign), m_loop(loop), m_fromVolumeId(fromVolumeId)
{
}

CCmdBreakMatchingsAcrossLoops::~CCmdBreakMatchingsAcrossLoops() = default;

bool CCmdBreakMatchingsAcrossLoops::Do(std::unique_ptr<CCallBackInfo>& record)
{
    CCampaign& campaign = *m_pCampaign;
    // Cleared so that a repeated Do does not list the same question twice.
    m_broken.clear();
    std::vector<CQuestion*> inside;
    // The questions inside the loop are those after it with a deeper indent, up to the first that
    // is not deeper. For example, a loop at index 4 with indent 1, followed by indents 2, 2, 1,
    // gives indexes 5 and 6. A position of -1 gives none.
    const int position = campaign.GetQuestionIndexById(m_loop->GetQuestionId());
    for (int i = position + 1; position >= 0 && i < campaign.GetQuestionCount() &&
                               campaign.GetQuestion(i)->GetIndent() > m_loop->GetIndent();
         ++i)
        inside.push_back(campaign.GetQuestion(i));
    std::set<const CQuestion*> listed;
    for (CVolume* volume : GetVolumesInCampaignOrder(campaign)) {
        const int volumeId = volume->GetVolumeId();
        // Unreconciled volumes and volumes before m_fromVolumeId are left alone.
        if (inside.empty() || volume->GetStatus() == VOLUME_UNRECONCILED ||
            campaign.IsVolumeBefore(volumeId, m_fromVolumeId))
            continue;
        for (CQuestion* question : inside) {
            const CQuestionMatching* matching =
                volume->FindQuestionMatchingInherited(question->GetQuestionId(), volumeId);
            // Without its source the volume cannot tell which loop the source question lies in.
            if (!matching || !EnsureVolumeQuestionnaire(*volume))
                continue;
            const qnr::CQuestion* source =
                volume->GetQuestionnaire().FindQuestionById(matching->GetSourceId().toInt());
            if (!source || IsInsideItsSourceLoop(campaign, *volume, *question, *source))
                continue;
            // The matching is broken only where its source question lies outside the loop the
            // question lies in, as IsInsideItsSourceLoop decides.
            BreakQuestionAt(campaign, *volume, *question, m_changes, false);
            // A question broken in several volumes is listed once.
            if (listed.insert(question).second)
                m_broken.push_back(question);
        }
    }
    record = CreateCallBackInfo();
    return true;
}

QString CCmdBreakMatchingsAcrossLoops::GetName() const
{
    return LoadString(IDS_BREAK_QUESTION_MATCHING_COMMAND);
}

std::unique_ptr<CCallBackInfo> CCmdBreakMatchingsAcrossLoops::CreateCallBackInfo() const
{
    // The record lists the questions broken in at least one volume.
    return std::make_unique<CCallBackInfoBreakMatchingsAcrossLoops>(m_broken);
}

void CCallBackInfoBreakMatchingsAcrossLoops::Describe(CChangeScope& scope) const
{
    for (const CQuestion* question : Questions)
        AddQuestion(scope, question);
}

void CCallBackInfoBreakMatchingsAcrossLoops::DescribeFocus(CChangeFocus& focus,
                                                           EStepPhase /*phase*/) const
{
    focus.SelectionStays = true;
}

CCmdDeepBreakModMatching::CCmdDeepBreakModMatching(CCampaign* campaign, CQuestion* question,
                                                   CModality* modality,
                                                   const qnr::CModalite* sourceModality,
                                                   int pivotVolumeId)
    : CCmdMatchingBase(campaign), m_question(question), m_modality(modality),
      m_sourceModality(sourceModality), m_pivotVolumeId(pivotVolumeId)
{
}

CCmdDeepBreakModMatching::~CCmdDeepBreakModMatching() = default;

bool CCmdDeepBreakModMatching::Do(std::unique_ptr<CCallBackInfo>& record)
{
    // Each volume from the pivot on is visited; a volume after a cut finds no inherited matching
    // and changes nothing.
    for (CVolume* volume : GetVolumesInCampaignOrder(*m_pCampaign)) {
        if (m_pCampaign->IsVolumeBefore(volume->GetVolumeId(), m_pivotVolumeId))
            continue;
        if (CModalityMatching* matching = volume->FindModalityMatchingInherited(
                m_modality->GetModalityId(), volume->GetVolumeId()))
            CutOrRemove(*m_pCampaign, *volume, *matching, m_changes);
    }
    record = CreateCallBackInfo();
    return true;
}

QString CCmdDeepBreakModMatching::GetName() const
{
    return LoadString(IDS_BREAK_RESPONSE_MATCHING_COMMAND);
}

std::unique_ptr<CCallBackInfo> CCmdDeepBreakModMatching::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoDeepBreakModMatching>(
        m_question, m_modality, const_cast<qnr::CModalite*>(m_sourceModality), m_pivotVolumeId);
}

void CCallBackInfoDeepBreakModMatching::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
    AddResponse(scope, Modality);
}

void CCallBackInfoDeepBreakModMatching::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // Part of a merge or a removal, whose own records name what to show.
    focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
}

// Remove --------------------------------------------------------------------------------------

CCmdRemoveQuestionMatching::CCmdRemoveQuestionMatching(CCampaign* campaign,
                                                       CQuestionMatching* matching)
    : CCmdMatchingBase(campaign), m_matching(matching), m_volumeId(matching->GetVolumeId())
{
}

CCmdRemoveQuestionMatching::~CCmdRemoveQuestionMatching() = default;

bool CCmdRemoveQuestionMatching::CanReplay() const
{
    // Undo and Redo are refused once the matching's volume has left the campaign.
    return m_pCampaign->FindVolume(m_volumeId) != nullptr;
}

bool CCmdRemoveQuestionMatching::Do(std::unique_ptr<CCallBackInfo>& record)
{
    CVolume* volume = m_pCampaign->FindVolume(m_volumeId);
    // The response matchings of the question that hold here, of which those this volume holds
    // itself go with the question matching.
    QList<CModalityMatching*> responses;
    // Collected before the question matching is taken out of the volume.
    if (volume)
        volume->CollectModalityMatchingsOfQuestion(m_volumeId, m_matching->GetQuestionId(),
                                                   responses, true);
    // Fails, with nothing noted, when the volume is gone or holds no such matching.
    if (!volume || !m_changes.Remove(*m_pCampaign, m_matching, volume))
        return false;
    for (CModalityMatching* held : responses) {
        if (held->GetVolumeId() == m_volumeId)
            m_changes.Remove(*m_pCampaign, held, volume);
    }
    record = CreateCallBackInfo();
    return true;
}

QString CCmdRemoveQuestionMatching::GetName() const
{
    return LoadString(IDS_REMOVE_QUESTION_MATCHING);
}

std::unique_ptr<CCallBackInfo> CCmdRemoveQuestionMatching::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoRemoveQuestionMatching>(m_matching);
}

void CCallBackInfoRemoveQuestionMatching::Describe(CChangeScope& scope) const
{
    // A null Matching adds nothing to the scope.
    if (Matching)
        scope.Questions.insert(Matching->GetQuestionId());
}

CCmdRemoveModalityMatching::CCmdRemoveModalityMatching(CCampaign* campaign,
                                                       CModalityMatching* matching)
    : CCmdMatchingBase(campaign), m_matching(matching), m_volumeId(matching->GetVolumeId())
{
}

CCmdRemoveModalityMatching::~CCmdRemoveModalityMatching() = default;

bool CCmdRemoveModalityMatching::CanReplay() const
{
    return m_pCampaign->FindVolume(m_volumeId) != nullptr;
}

bool CCmdRemoveModalityMatching::Do(std::unique_ptr<CCallBackInfo>& record)
{
    CVolume* volume = m_pCampaign->FindVolume(m_volumeId);
    // Fails, with nothing noted, when the volume is gone or holds no such matching.
    if (!volume || !m_changes.Remove(*m_pCampaign, m_matching, volume))
        return false;
    record = CreateCallBackInfo();
    return true;
}

QString CCmdRemoveModalityMatching::GetName() const
{
    return LoadString(IDS_REMOVE_RESPONSE_MATCHING);
}

std::unique_ptr<CCallBackInfo> CCmdRemoveModalityMatching::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoRemoveModalityMatching>(m_matching);
}

void CCallBackInfoRemoveModalityMatching::Describe(CChangeScope& scope) const
{
    if (!Matching)
        return;
    // The question is added with the response, so both show as changed.
    scope.Responses.insert(Matching->GetModalityId());
    scope.Questions.insert(Matching->GetQuestionId());
}

#include "commands/QuestionCommands.h"

#include "commands/ChangeRecordHelpers.h"
#include "model/Campaign.h"
#include "model/EditRoutines.h"
#include "model/ModelHelpers.h"
#include "model/QuestionKinds.h"
#include "model/Volume.h"
#include "platform/FormatString.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/NewQuestionPlacement.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QHash>
#include <QMap>

using namespace pelko_wave;

namespace {

// Takes the question out of the campaign when the campaign's question of its id is that very
// one; null (nothing taken) otherwise.
std::unique_ptr<CQuestion> TakeOwnQuestion(CCampaign& campaign, const CQuestion* question)
{
    if (!question || campaign.GetQuestionById(question->GetQuestionId()) != question)
        return nullptr;
    return campaign.RemoveQuestion(question->GetQuestionId());
}

// Where a campaign question made from a source question inside a loop goes: where the
// reconciliation puts the new questions it makes, after the campaign question of the nearest
// preceding source question that has one, indented as the two source questions' indents differ,
// so that it too lies inside a loop. Put last, as a question of a source question outside every
// loop is, it would lie outside every loop, and the comparison with the sources would list its
// matching as one across loop levels, which nothing corrects. When no preceding source question
// has a campaign question, the order and indent stay as they are.
void PlaceInsideItsLoop(CCampaign& campaign, const CVolume& volume, const qnr::CQuestion& source,
                        int& order, int& indent)
{
    const qnr::CQuestionnaire* questionnaire = source.GetQuestionnaire();
    if (!questionnaire || ReduceLoopMask(GetSourceLoopMask(source)) == 0)
        return;
    const int position = questionnaire->FindQuestionIndex(source.GetCodeQuestion());
    if (questionnaire->GetQuestion(position) != &source)
        return;
    int placedOrder = -1;
    int placedIndent = 1;
    CNewQuestionPlacement placement(campaign);
    placement.Place(volume, *questionnaire, position, placedOrder, placedIndent);
    if (placedOrder < 0)
        return;
    order = placedOrder;
    indent = placedIndent;
}

// The place right after the question and its sub-questions, at its indent. Whether there is one.
bool PlaceAfterSubQuestions(CCampaign& campaign, const CQuestion& question, int& order, int& indent)
{
    int placedOrder = -1;
    int placedIndent = 1;
    CNewQuestionPlacement placement(campaign);
    placement.PlaceAfter(question, placedOrder, placedIndent);
    if (placedOrder < 0)
        return false;
    order = placedOrder;
    indent = placedIndent;
    return true;
}

// Where a campaign question made to follow another goes: right after it, at its indent, past
// its own sub-questions, so that it takes none of them out of the loop or chapter they lie in.
// Only where the new question lies inside a loop as its source does: the question followed may
// be matched across loop levels. Whether it went there.
bool PlaceAfterFollowed(CCampaign& campaign, CQuestion& made, int followedId,
                        const qnr::CQuestion& source, int& order, int& indent)
{
    const CQuestion* followed = followedId >= 0 ? campaign.GetQuestionById(followedId) : nullptr;
    if (!followed)
        return false;
    // A question at the followed one's indent right after its sub-questions has its parent.
    const uint32_t enclosing =
        GetQuestionLoopMask(campaign, *followed) & ~GetQuestionLoopBit(*followed);
    made.SetIndent(followed->GetIndent());
    if (ReduceLoopMask(enclosing | GetQuestionLoopBit(made)) !=
        ReduceLoopMask(GetSourceLoopMask(source)))
        return false;
    return PlaceAfterSubQuestions(campaign, *followed, order, indent);
}

// Where a campaign question made inside another new one goes: last among that one's
// sub-questions, past them, one indent deeper. Whether it went there.
bool PlaceInsideEnclosing(CCampaign& campaign, const CQuestion* enclosing, int& order, int& indent)
{
    if (!enclosing)
        return false;
    if (!PlaceAfterSubQuestions(campaign, *enclosing, order, indent))
        return false;
    ++indent;
    return true;
}

} // namespace

// New question and chapter -------------------------------------------------------------------

CCmdInsertQuestion::CCmdInsertQuestion(CCampaign* campaign) : CCmdVirtual(campaign) {}

CCmdInsertQuestion::~CCmdInsertQuestion() = default;

bool CCmdInsertQuestion::Do(std::unique_ptr<CCallBackInfo>& record)
{
    m_before.Take(*m_pCampaign);
    std::unique_ptr<CQuestion> question = MakeQuestion();
    m_question = question.get();
    m_pCampaign->InsertQuestion(std::move(question));
    m_after.Take(*m_pCampaign);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdInsertQuestion::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    m_removed = TakeOwnQuestion(*m_pCampaign, m_question);
    if (!m_removed)
        return false;
    m_before.Restore(*m_pCampaign);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdInsertQuestion::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_removed)
        return false;
    m_pCampaign->InsertQuestion(std::move(m_removed));
    m_after.Restore(*m_pCampaign);
    record = CreateCallBackInfo();
    return true;
}

CCmdNewQuestion::CCmdNewQuestion(CCampaign* campaign, CVolume* volume,
                                 const qnr::CQuestion* sourceQuestion, int order, int followedId)
    : CCmdInsertQuestion(campaign), m_volume(volume), m_sourceQuestion(sourceQuestion),
      m_order(order), m_followedId(followedId)
{
}

CCmdNewQuestion::CCmdNewQuestion(CCampaign* campaign, CVolume* volume,
                                 const qnr::CQuestion* sourceQuestion,
                                 const CCmdNewQuestion& enclosing)
    : CCmdInsertQuestion(campaign), m_volume(volume), m_sourceQuestion(sourceQuestion), m_order(-1),
      m_followedId(-1), m_enclosing(&enclosing)
{
}

std::unique_ptr<CQuestion> CCmdNewQuestion::MakeQuestion()
{
    std::unique_ptr<CQuestion> question =
        CreateQuestionFromSource(*m_pCampaign, *m_volume, *m_sourceQuestion, m_order, false, -1);
    int order = m_order;
    int indent = -1;
    if (!PlaceInsideEnclosing(*m_pCampaign, m_enclosing ? m_enclosing->GetQuestion() : nullptr,
                              order, indent) &&
        !PlaceAfterFollowed(*m_pCampaign, *question, m_followedId, *m_sourceQuestion, order,
                            indent))
        PlaceInsideItsLoop(*m_pCampaign, *m_volume, *m_sourceQuestion, order, indent);
    question->SetOrder(order == -1 ? m_pCampaign->GetMaxQuestionOrder() + 1 : order);
    question->SetIndent(indent == -1 ? m_sourceQuestion->GetIndent() : indent);
    AddQuestionCaptionsFromSource(*question, *m_sourceQuestion);
    return question;
}

bool CCmdNewQuestion::Do(std::unique_ptr<CCallBackInfo>& record)
{
    if (!CCmdInsertQuestion::Do(record))
        return false;
    // Inside the loop of its source question: inside a loop as its source is, and inside a
    // campaign loop that the volume matches to the source question's loop (one made inside a new
    // loop lies in a loop its composite matches next).
    const bool sameAncestry = HasSameLoopAncestry(*m_pCampaign, *m_question, *m_sourceQuestion);
    if (sameAncestry && (m_enclosing || IsInsideItsSourceLoop(*m_pCampaign, *m_volume, *m_question,
                                                              *m_sourceQuestion)))
        return true;
    // Taken out again, with the orders it moved: the campaign is as it was.
    std::unique_ptr<CCallBackInfo> undone;
    CCmdInsertQuestion::Undo(undone);
    record.reset();
    SetErrorText(FormatString(LoadString(sameAncestry ? IDS_NEW_QUESTION_OUTSIDE_ITS_LOOP
                                                      : IDS_NEW_QUESTION_ACROSS_LOOPS),
                              {m_sourceQuestion->GetShortcut()}));
    return false;
}

QString CCmdNewQuestion::GetName() const
{
    return LoadString(IDS_CREATE_NEW_QUESTION);
}

std::unique_ptr<CCallBackInfo> CCmdNewQuestion::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoNewQuestion>(m_question);
}

void CCallBackInfoNewQuestion::Describe(CChangeScope& scope) const
{
    // Taken back, it leaves the campaign.
    scope.Removals = true;
    AddQuestion(scope, Question);
}

CCmdCreateChapter::CCmdCreateChapter(CCampaign* campaign, CVolume* volume, const QString& name,
                                     int order)
    : CCmdInsertQuestion(campaign), m_volume(volume), m_name(name), m_order(order)
{
}

std::unique_ptr<CQuestion> CCmdCreateChapter::MakeQuestion()
{
    return CreateChapterQuestion(*m_pCampaign, m_volume, m_name, m_order);
}

QString CCmdCreateChapter::GetName() const
{
    return LoadString(IDS_NEW_CHAPTER);
}

std::unique_ptr<CCallBackInfo> CCmdCreateChapter::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoCreateChapter>(m_question);
}

void CCallBackInfoCreateChapter::Describe(CChangeScope& scope) const
{
    // Taken back, it leaves the campaign.
    scope.Removals = true;
    AddQuestion(scope, Chapter);
}

void CCallBackInfoCreateChapter::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // Made, the chapter alone is selected; made again, it is ready to be named. Taken back, it is
    // gone with its item.
    if (phase == EStepPhase::Undone || !Chapter) {
        focus.SelectionStays = true;
        return;
    }
    focus.QuestionId = Chapter->GetQuestionId();
    focus.EditName = phase == EStepPhase::Redone;
}

std::vector<SMatchedInnerQuestion> CollectMatchedInnerQuestions(const CCampaign& campaign,
                                                                const CVolume& volume,
                                                                const qnr::CQuestion& sourceLoop)
{
    std::vector<SMatchedInnerQuestion> inner;
    const qnr::CQuestionnaire& questionnaire = volume.GetQuestionnaire();
    const int loop = questionnaire.FindQuestionIndex(sourceLoop.GetCodeQuestion());
    if (loop < 0 || questionnaire.GetQuestion(loop) != &sourceLoop)
        return inner;
    // Source code -> the campaign questions whose matchings here name it.
    QMap<int, QString> sources;
    volume.CollectQuestionSources(volume.GetVolumeId(), sources);
    QHash<int, std::vector<CQuestion*>> questions;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        if (CQuestion* question = campaign.GetQuestionById(it.key()))
            questions[it.value().toInt()].push_back(question);
    // The questions inside the loop follow it, up to the first one whose parents do not lead to
    // it; each one's parent comes before it.
    std::vector<bool> inside(size_t(questionnaire.GetNbreQuestion()), false);
    inside[size_t(loop)] = true;
    for (int position = loop + 1; position < questionnaire.GetNbreQuestion(); ++position) {
        const int parent = questionnaire.GetParentQuestion(position);
        if (parent < loop || parent >= position || !inside[size_t(parent)])
            break;
        inside[size_t(position)] = true;
        const qnr::CQuestion* source = questionnaire.GetQuestion(position);
        const auto matched = questions.constFind(source->GetCodeQuestion());
        if (matched != questions.cend())
            inner.push_back({source, matched.value()});
    }
    return inner;
}

// New response --------------------------------------------------------------------------------

CCmdNewModality::CCmdNewModality(CCampaign* campaign, CVolume* volume, CQuestion* question,
                                 const qnr::CModalite* sourceModality, int order)
    : CCmdVirtual(campaign), m_volume(volume), m_question(question),
      m_sourceModality(sourceModality), m_order(order)
{
}

CCmdNewModality::~CCmdNewModality() = default;

bool CCmdNewModality::Do(std::unique_ptr<CCallBackInfo>& record)
{
    m_countersBefore = TakeCounters();
    m_before.Take(*m_question);
    std::unique_ptr<CModality> modality = CreateModalityFromSource(
        *m_pCampaign, *m_volume, *m_question, *m_sourceModality, m_order, false);
    AddModalityCaptionsFromSource(*m_question, *modality, *m_sourceModality);
    m_modality = modality.get();
    m_pCampaign->AddModality(std::move(modality));
    m_question->InsertModality(m_modality);
    m_after.Take(*m_question);
    m_countersAfter = TakeCounters();
    record = CreateCallBackInfo();
    return true;
}

bool CCmdNewModality::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_modality || m_pCampaign->GetModalityById(m_modality->GetModalityId()) != m_modality)
        return false;
    m_question->RemoveModality(m_modality->GetModalityId());
    m_removed = m_pCampaign->RemoveModality(m_modality->GetModalityId());
    m_before.Restore();
    RestoreCounters(m_countersBefore);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdNewModality::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_removed)
        return false;
    m_pCampaign->AddModality(std::move(m_removed));
    m_question->InsertModality(m_modality);
    m_after.Restore();
    RestoreCounters(m_countersAfter);
    record = CreateCallBackInfo();
    return true;
}

CCmdNewModality::SCounters CCmdNewModality::TakeCounters() const
{
    return {m_pCampaign->GetMaxModalityId(), m_question->GetMaxModalityOrder()};
}

void CCmdNewModality::RestoreCounters(const SCounters& counters)
{
    m_pCampaign->SetMaxModalityId(counters.MaxModalityId);
    m_question->SetMaxModalityOrder(counters.MaxModalityOrder);
}

QString CCmdNewModality::GetName() const
{
    return LoadString(IDS_CREATE_NEW_RESPONSE);
}

std::unique_ptr<CCallBackInfo> CCmdNewModality::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoNewModality>(m_modality);
}

void CCallBackInfoNewModality::Describe(CChangeScope& scope) const
{
    // Taken back, it leaves the campaign.
    scope.Removals = true;
    AddResponse(scope, Modality);
}

// Merge ---------------------------------------------------------------------------------------

CCmdMergeModalities::CCmdMergeModalities(CCampaign* campaign, CVolume* volume, CModality* master,
                                         CModality* child)
    : CCmdVirtual(campaign), m_volume(volume), m_master(master), m_child(child)
{
}

CCmdMergeModalities::~CCmdMergeModalities() = default;

bool CCmdMergeModalities::Do(std::unique_ptr<CCallBackInfo>& record)
{
    std::unique_ptr<CModalityMerging> merging = MakeModalityMerging(*m_master, *m_child, *m_volume);
    if (!merging)
        return false;
    m_pCampaign->AddModalityMerging(std::move(merging));
    record = CreateCallBackInfo();
    return true;
}

bool CCmdMergeModalities::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    m_removed = m_pCampaign->RemoveModalityMerging(
        m_volume->GetVolumeId(), m_master->GetModalityId(), m_child->GetModalityId());
    if (!m_removed)
        return false;
    record = CreateCallBackInfo();
    return true;
}

bool CCmdMergeModalities::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_removed)
        return false;
    m_pCampaign->AddModalityMerging(std::move(m_removed));
    record = CreateCallBackInfo();
    return true;
}

QString CCmdMergeModalities::GetName() const
{
    return LoadString(IDS_MERGE_RESPONSES);
}

std::unique_ptr<CCallBackInfo> CCmdMergeModalities::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMergeModalities>(m_volume, m_master, m_child);
}

void CCallBackInfoMergeModalities::Describe(CChangeScope& scope) const
{
    AddResponse(scope, Master);
    AddResponse(scope, Child);
    if (Child)
        scope.ResponsesEditedAway.insert(Child->GetModalityId());
}

void CCallBackInfoMergeModalities::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // The response the other was merged into, whose row the merge may have moved.
    if (phase != EStepPhase::Undone)
        FocusResponse(focus, Master);
    else
        focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
}

// Maximise ------------------------------------------------------------------------------------

CCmdMaximiseResponseCnt::CCmdMaximiseResponseCnt(CCampaign* campaign, bool flag)
    : CCmdVirtual(campaign), m_flag(flag)
{
}

bool CCmdMaximiseResponseCnt::Do(std::unique_ptr<CCallBackInfo>& record)
{
    // The whole scan first: the counts change only once every reconciled volume was read.
    QMap<CQuestion*, int> largest;
    for (int w = 0; w < m_pCampaign->GetWaveCount(); ++w) {
        const CWave& wave = *m_pCampaign->GetWave(w);
        for (int v = 0; v < wave.GetVolumeCount(); ++v) {
            CVolume& volume = *wave.GetVolume(v);
            if (volume.GetStatus() != VOLUME_RECONCILED)
                continue;
            if (!EnsureVolumeQuestionnaire(volume))
                return false;
            QMap<QString, int> matched;
            volume.CollectMatchedSourceCodes(volume.GetVolumeId(), matched);
            for (auto it = matched.cbegin(); it != matched.cend(); ++it) {
                CQuestion* question = m_pCampaign->GetQuestionById(it.value());
                if (!question)
                    return false;
                if (m_pCampaign->IsReservedQuestion(question) ||
                    !IsQuestionWithResponses(*question))
                    continue;
                bool numeric = false;
                const int code = it.key().toInt(&numeric);
                const qnr::CQuestion* source =
                    numeric ? volume.GetQuestionnaire().FindQuestionById(code) : nullptr;
                if (!source)
                    return false;
                const auto found = largest.find(question);
                if (found == largest.end())
                    largest.insert(question, source->GetNbMaxReponse());
                else
                    *found = std::max(*found, source->GetNbMaxReponse());
            }
        }
    }
    m_before.clear();
    m_after.clear();
    for (auto it = largest.cbegin(); it != largest.cend(); ++it) {
        if (it.key()->GetMaxResponseCount() < it.value()) {
            m_before.insert(it.key(), it.key()->GetMaxResponseCount());
            it.key()->SetMaxResponseCount(it.value());
            m_after.insert(it.key(), it.value());
        }
    }
    record = CreateCallBackInfo();
    return true;
}

bool CCmdMaximiseResponseCnt::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
        it.key()->SetMaxResponseCount(it.value());
    record = CreateCallBackInfo();
    return true;
}

bool CCmdMaximiseResponseCnt::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    for (auto it = m_after.cbegin(); it != m_after.cend(); ++it)
        it.key()->SetMaxResponseCount(it.value());
    record = CreateCallBackInfo();
    return true;
}

QString CCmdMaximiseResponseCnt::GetName() const
{
    return LoadString(IDS_MAXIMISE_RESPONSE_COUNTS);
}

std::unique_ptr<CCallBackInfo> CCmdMaximiseResponseCnt::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMaximiseResponseCnt>(GetCount());
}

void CCallBackInfoMaximiseResponseCnt::Describe(CChangeScope& scope) const
{
    // Any question's count may have been raised.
    scope.AllWaves = true;
}

// The reconciliation page's command callbacks: the handlers it gives with the commands it issues.
// After each Do, Undo and Redo, once every view (the page's rows too) is up to date, the history
// hands a handler the command's change record; the handler selects what the user just did. Each
// set of handlers also names the phases after which the page highlights the rows the step
// changed. A record of another kind than the handler expects is only let go.

#include "views/recon/RightReconciliationPage.h"

#include "commands/CmdVirtual.h"
#include "commands/MatchingCallBackInfo.h"
#include "commands/MetaCallBackInfo.h"
#include "commands/PropertyCallBackInfo.h"
#include "commands/QuestionCallBackInfo.h"
#include "commands/WaveCallBackInfo.h"
#include "model/Campaign.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "platform/AppServices.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsCache.h"
#include "views/IssueCommand.h"
#include "views/WaveGridCtrl.h"

#include <typeinfo>

using namespace pelko_wave;

namespace {

enum EPhase
{
    AfterDo,
    AfterUndo,
    AfterRedo
};

} // namespace

bool CRightReconciliationPage::IssuePageCommand(std::unique_ptr<CCmdVirtual> command,
                                                CCmdCallBacks callBacks,
                                                const CCmdPreCallBacks* preCallBacks,
                                                bool withSnapshot)
{
    callBacks.Issuer = this;
    return IssueCommand(std::move(command), callBacks, preCallBacks, withSnapshot);
}

template <class TRecord>
CCmdCallBacks CRightReconciliationPage::MakeCallBacks(std::function<void(TRecord&, int)> select,
                                                      unsigned highlight)
{
    // The history keeps the handlers for as long as the step can be undone: guarded, they do
    // nothing once the page is gone.
    const auto phase = [select](int which) -> CCmdCallBack {
        return [select, which](std::unique_ptr<CCallBackInfo> record) {
            if (auto* typed = dynamic_cast<TRecord*>(record.get()); typed && select)
                select(*typed, which);
        };
    };
    CCmdCallBacks callBacks =
        GuardCallBacks(this, {phase(AfterDo), phase(AfterUndo), phase(AfterRedo)});
    callBacks.Highlight = highlight;
    return callBacks;
}

namespace {

constexpr unsigned kDone = CCmdCallBacks::HighlightDone;
constexpr unsigned kRedone = CCmdCallBacks::HighlightRedone;

} // namespace

void CRightReconciliationPage::SelectQuestionOf(int questionId, int volumeId)
{
    const int row = FindQuestionRowToSelect(questionId, volumeId);
    if (row != kNoRow)
        ReselectQuestionRow(row);
}

void CRightReconciliationPage::SelectResponseOf(int responseId, bool keepColumn)
{
    const int row = m_responseRows.GetFirstRow(responseId);
    if (row == kNoRow)
        return;
    const int col = m_gridResponses->GetFocusCell().col;
    if (keepColumn)
        RestoreResponseCell(CCellID(row, col));
    else
        SelectResponseRow(row, std::max(col, int(RColCode)));
}

CCmdCallBacks CRightReconciliationPage::NewQuestionCallBacks()
{
    return MakeCallBacks<CCallBackInfoNewQuestion>([this](CCallBackInfoNewQuestion& record, int) {
        if (record.Question)
            m_newQuestionId = record.Question->GetQuestionId();
    });
}

CCmdCallBacks CRightReconciliationPage::NewModalityCallBacks()
{
    return MakeCallBacks<CCallBackInfoNewModality>([this](CCallBackInfoNewModality& record, int) {
        if (record.Modality)
            m_newResponseId = record.Modality->GetModalityId();
    });
}

CCmdCallBacks CRightReconciliationPage::ChangeQuestionCallBacks()
{
    return MakeCallBacks<CCallBackInfoChangeQuestion>({}, kRedone);
}

CCmdCallBacks CRightReconciliationPage::ChangeModalityCallBacks()
{
    return MakeCallBacks<CCallBackInfoChangeModality>({}, kDone);
}

CCmdCallBacks CRightReconciliationPage::CreateQuesMatchingCallBacks()
{
    return MakeCallBacks<CCallBackInfoCreateQuesMatching>(
        [this](CCallBackInfoCreateQuesMatching& record, int) {
            if (record.Question && record.Volume)
                SelectQuestionOf(record.Question->GetQuestionId(), record.Volume->GetVolumeId());
        },
        kDone);
}

CCmdCallBacks CRightReconciliationPage::BreakQuesMatchingCallBacks()
{
    return MakeCallBacks<CCallBackInfoBreakQuesMatching>(
        [this](CCallBackInfoBreakQuesMatching& record, int) {
            if (record.Question && record.Volume)
                SelectQuestionOf(record.Question->GetQuestionId(), record.Volume->GetVolumeId());
        },
        kDone);
}

CCmdCallBacks CRightReconciliationPage::DeepBreakQuesMatchingCallBacks()
{
    return MakeCallBacks<CCallBackInfoDeepBreakQuesMatching>(
        [this](CCallBackInfoDeepBreakQuesMatching& record, int) {
            if (record.Question)
                SelectQuestionOf(record.Question->GetQuestionId(), record.VolumeId);
        },
        kDone);
}

CCmdCallBacks CRightReconciliationPage::ReorderQuesModalitiesCallBacks()
{
    return MakeCallBacks<CCallBackInfoReorderQuesModalities>(
        [this](CCallBackInfoReorderQuesModalities& record, int) {
            if (!record.Question)
                return;
            const int row = m_questionRows.GetFirstRow(record.Question->GetQuestionId());
            if (row != kNoRow)
                SelectQuestionRow(row,
                                  std::max(m_gridQuestions->GetFocusCell().col, int(QColState)));
            RefreshResponses();
        });
}

CCmdCallBacks CRightReconciliationPage::MetaChangeQuesAppVolIDCallBacks()
{
    return MakeCallBacks<CCallBackInfoMetaChangeQuesAppVolIDCmd>(
        [this](CCallBackInfoMetaChangeQuesAppVolIDCmd& record, int phase) {
            if (phase != AfterUndo)
                SelectQuestionOf(record.QuestionId, record.VolumeId);
            RefreshResponses();
        },
        kDone);
}

CCmdCallBacks CRightReconciliationPage::MetaChangeModAppVolIDCallBacks()
{
    return MakeCallBacks<CCallBackInfoMetaChangeModAppVolIDCmd>(
        [this](CCallBackInfoMetaChangeModAppVolIDCmd& record, int phase) {
            if (phase != AfterUndo)
                SelectResponseOf(record.ModalityId, false);
        },
        kDone);
}

CCmdCallBacks CRightReconciliationPage::CreateModMatchingCallBacks()
{
    return MakeCallBacks<CCallBackInfoCreateModMatching>(
        [this](CCallBackInfoCreateModMatching& record, int phase) {
            if (record.Modality)
                SelectResponseOf(record.Modality->GetModalityId(), phase == AfterUndo);
        },
        kDone);
}

CCmdCallBacks CRightReconciliationPage::BreakModMatchingCallBacks()
{
    return MakeCallBacks<CCallBackInfoBreakModMatching>(
        [this](CCallBackInfoBreakModMatching& record, int phase) {
            if (record.Modality)
                SelectResponseOf(record.Modality->GetModalityId(), phase != AfterUndo);
        });
}

CCmdCallBacks CRightReconciliationPage::DeepBreakModMatchingCallBacks()
{
    return MakeCallBacks<CCallBackInfoDeepBreakModMatching>({}, kDone);
}

CCmdCallBacks CRightReconciliationPage::MergeModalitiesCallBacks()
{
    return MakeCallBacks<CCallBackInfoMergeModalities>({}, kDone);
}

CCmdCallBacks CRightReconciliationPage::RemoveDuplicateModalityCallBacks()
{
    return MakeCallBacks<CCallBackInfoRemoveDuplicateModality>({}, kDone);
}

CCmdCallBacks CRightReconciliationPage::MetaChangeModalityCallBacks()
{
    return MakeCallBacks<CCallBackInfoMetaChangeModalityCmd>({}, kDone);
}

CCmdCallBacks CRightReconciliationPage::MetaCmdCallBacks(int questionId, bool responsesMatched)
{
    return MakeCallBacks<CCallBackInfoMetaCmd>(
        [this, questionId, responsesMatched](CCallBackInfoMetaCmd&, int phase) {
            // Taking the composite back may have changed the responses shown, and so does one
            // that matches the question's responses again.
            if ((phase == AfterUndo || responsesMatched) && m_curQuestionId == questionId)
                RefreshResponses();
        },
        kDone | kRedone);
}

CCmdCallBacks CRightReconciliationPage::MetaChangeQuestionCallBacks()
{
    return MakeCallBacks<CCallBackInfoMetaChangeQuestionCmd>({}, kDone);
}

CCmdCallBacks CRightReconciliationPage::SwapResponseOrderCallBacks()
{
    return MakeCallBacks<CCallBackInfoSwapResponseOrder>({});
}

CCmdCallBacks CRightReconciliationPage::WaveReloadCallBacks(const std::type_info& recordKind)
{
    const CCmdCallBack reload = [this, &recordKind](std::unique_ptr<CCallBackInfo> record) {
        if (!record || typeid(*record) != recordKind)
            return;
        LoadWave(m_waveId);
    };
    return GuardCallBacks(this, {reload, reload, reload});
}

CCmdCallBacks CRightReconciliationPage::FixAllPlaceHolderCallBacks()
{
    return WaveReloadCallBacks(typeid(CCallBackInfoFixAllPlaceHolderCmd));
}

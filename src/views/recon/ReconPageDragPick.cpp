// The reconciliation page's drags, pick modes and confirmations: which cells may be dragged and
// where they may go, the interaction under way that the grids' reports and Esc are routed to, and
// the boxes that list the matchings a drop or a click would change before it runs.

#include "views/recon/RightReconciliationPage.h"

#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/QuestionKinds.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "reconcile/DisplayCaptions.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconColumns.h"
#include "views/recon/ReconDrags.h"
#include "views/recon/ReconPicks.h"

#include <QKeyEvent>

#include <algorithm>

using namespace pelko_wave;
using namespace recon_columns;

namespace {

CCellID CellOf(const NMHDR& header)
{
    const auto& report = static_cast<const GRIDNOTIFY&>(header);
    return CCellID(report.iRow, report.iColumn);
}

// One line of a confirmation: its format with the two names.
QString Line(unsigned format, const QString& first, const QString& second = QString())
{
    return FormatString(LoadString(format), {first, second});
}

// The lines, an empty line and the closing question.
QString Confirmation(const QString& lines, unsigned closing)
{
    return lines + QStringLiteral("\n") + LoadString(closing);
}

} // namespace

// Cell tests ----------------------------------------------------------------------------------

bool CRightReconciliationPage::IsSourceQuestionCell(const CCellID& cell) const
{
    return IsItemColumn(EGrid::Questions, cell.col, ESide::Source) &&
           m_questionRows.GetSourceKey(cell.row) != kNoSourceKey;
}

bool CRightReconciliationPage::IsSourceResponseCell(const CCellID& cell) const
{
    return IsItemColumn(EGrid::Responses, cell.col, ESide::Source) &&
           m_responseRows.GetSourceKey(cell.row) != kNoSourceKey;
}

bool CRightReconciliationPage::IsCampaignResponseCell(const CCellID& cell) const
{
    return IsItemColumn(EGrid::Responses, cell.col, ESide::Campaign) &&
           GetCampaignResponseAtRow(cell.row);
}

bool CRightReconciliationPage::IsFreeCampaignResponseCell(const CCellID& cell) const
{
    const CCampaign* campaign = AppCampaign();
    const CModality* response = GetCampaignResponseAtRow(cell.row);
    return campaign && response && IsCampaignResponseCell(cell) &&
           !campaign->IsMergeMaster(response->GetModalityId()) &&
           !campaign->IsMergeChild(response->GetModalityId());
}

bool CRightReconciliationPage::CanDropSourceResponse(const CCellID& cell) const
{
    const CCampaign* campaign = AppCampaign();
    const CModality* response = GetCampaignResponseAtRow(cell.row);
    return campaign && response && IsItemColumn(EGrid::Responses, cell.col, ESide::Campaign) &&
           campaign->IsWaveBefore(int(m_waveId), response->GetDeletionWaveId());
}

bool CRightReconciliationPage::CanDropCampaignResponse(const CCellID& dragCell,
                                                       const CCellID& cell) const
{
    const CCampaign* campaign = AppCampaign();
    const CModality* dragged = GetCampaignResponseAtRow(dragCell.row);
    const CModality* response = GetCampaignResponseAtRow(cell.row);
    return campaign && dragged && response &&
           IsItemColumn(EGrid::Responses, cell.col, ESide::Campaign) && cell.row != dragCell.row &&
           CanMergeModalities(*campaign, GetCurrentVolume(), dragged->GetModalityId(),
                              response->GetModalityId());
}

bool CRightReconciliationPage::CanRematchQuestion(const CCellID& source, const CCellID& target)
{
    return GetQuestionRematchProblems(source, target) == 0;
}

int CRightReconciliationPage::GetQuestionRematchProblems(const CCellID& source,
                                                         const CCellID& target)
{
    const CCampaign* campaign = AppCampaign();
    const CQuestion* question = GetCampaignQuestionAtRow(target.row);
    const qnr::CQuestion* sourceQuestion = GetSourceQuestionAtRow(source.row);
    if (!campaign || !question || !sourceQuestion)
        return -1;
    int problems = 0;
    if (!HasSameLoopAncestry(*campaign, *question, *sourceQuestion))
        problems |= RematchLoops;
    if (IsDeletedInWave(question->GetDeletionWaveId()))
        problems |= RematchRemoved;
    if (question->GetElementType() != sourceQuestion->GetTypeElement())
        problems |= RematchElementType;
    if (question->GetQuestionType() != sourceQuestion->GetTypeQuestion())
        problems |= RematchQuestionType;
    if (!IsSideColumn(EGrid::Questions, target.col, ESide::Campaign) &&
        !IsSideColumn(EGrid::Questions, target.col, ESide::Source))
        problems |= RematchNotSideColumn;
    return problems;
}

void CRightReconciliationPage::ShowQuestionRematchProblems(const CCellID& source,
                                                           const CCellID& target)
{
    const int problems = GetQuestionRematchProblems(source, target);
    if (problems & RematchNotSideColumn)
        return;
    QString text = LoadString(IDS_REMATCH_REASONS);
    const std::pair<int, unsigned> reasons[] = {{RematchLoops, IDS_REASON_LOOPS},
                                                {RematchRemoved, IDS_REASON_REMOVED},
                                                {RematchElementType, IDS_REASON_ELEMENT_TYPE},
                                                {RematchQuestionType, IDS_REASON_QUESTION_TYPE}};
    for (const auto& [bit, line] : reasons)
        if (problems & bit)
            text += LoadString(line);
    GetWindowServices().MessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// The interaction under way -------------------------------------------------------------------

CWaveGridCtrl& CRightReconciliationPage::GridCtrl(EGrid grid) const
{
    return grid == EGrid::Questions ? *m_gridQuestions : *m_gridResponses;
}

void CRightReconciliationPage::BeginInteraction(std::unique_ptr<CPageInteraction> interaction,
                                                const CCellID& cell)
{
    CancelInteraction();
    m_interaction = std::move(interaction);
    m_interaction->Start(cell);
}

std::optional<CPageInteraction::SFollow>
CRightReconciliationPage::RouteToInteraction(EGridReport report, EGrid grid, const CCellID& cell)
{
    if (!m_interaction)
        return std::nullopt;
    switch (ReactionTo(m_interaction->GetKind(), report, grid == m_interaction->GetGrid())) {
    case EReaction::Ignore:
        break;
    case EReaction::Follow:
        return m_interaction->Follow(cell);
    case EReaction::Leave:
        m_interaction->Leave();
        break;
    case EReaction::Restart:
        m_interaction->Start(cell);
        break;
    case EReaction::Finish: {
        // It is over before its command runs: the steps of the history that the command runs
        // find no interaction under way.
        const std::unique_ptr<CPageInteraction> ending = std::move(m_interaction);
        ending->Finish(cell);
        ResetPickCursor();
        break;
    }
    case EReaction::Cancel:
        CancelInteraction();
        break;
    }
    return std::nullopt;
}

void CRightReconciliationPage::CancelInteraction(std::initializer_list<EInteraction> kinds)
{
    if (!m_interaction || (kinds.size() != 0 && std::find(kinds.begin(), kinds.end(),
                                                          m_interaction->GetKind()) == kinds.end()))
        return;
    const bool shown = m_interaction->IsShown();
    m_interaction->Cancel();
    m_interaction.reset();
    if (shown)
        ResetPickCursor();
}

void CRightReconciliationPage::StartQuestionPick()
{
    BeginInteraction(std::make_unique<CQuestionPick>(*this), m_gridQuestions->GetFocusCell());
}

void CRightReconciliationPage::StartResponsePick()
{
    BeginInteraction(std::make_unique<CResponsePick>(*this), m_gridResponses->GetFocusCell());
}

void CRightReconciliationPage::StartMergePick()
{
    BeginInteraction(std::make_unique<CMergePick>(*this), m_gridResponses->GetFocusCell());
}

void CRightReconciliationPage::EndMergePick()
{
    CancelInteraction({EInteraction::MergePick});
    ResetPickCursor();
}

void CRightReconciliationPage::EndResponseDrag()
{
    CancelInteraction({EInteraction::ResponseMergeDrag, EInteraction::ResponseRematchDrag});
    ResetPickCursor();
}

void CRightReconciliationPage::EndResponsePicks()
{
    // A question pick under way keeps its pointer.
    RouteToInteraction(EGridReport::ResponsesRefilled, EGrid::Responses, CCellID());
}

void CRightReconciliationPage::EndPickModes()
{
    CancelInteraction();
    ResetPickCursor();
}

void CRightReconciliationPage::ResetPickCursor()
{
    for (CWaveGridCtrl* grid : {m_gridQuestions, m_gridResponses})
        grid->SetForcedCursor(std::nullopt);
}

void CRightReconciliationPage::SelectResponseRowOf(int responseId, int col)
{
    const int row = responseId > 0 ? m_responseRows.GetFirstRow(responseId) : kNoRow;
    if (row != kNoRow && col >= 0 && col < m_gridResponses->GetColumnCount())
        SelectResponseRow(row, col);
}

bool CRightReconciliationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_interaction) {
        // The control still gets the key; a pick ends whichever control has it.
        RouteToInteraction(EGridReport::Escape, m_interaction->GetGrid(), CCellID());
    }
    return QWidget::eventFilter(watched, event);
}

// Drags ---------------------------------------------------------------------------------------

LRESULT CRightReconciliationPage::OnDragQuery(EGrid grid, const CCellID& cell)
{
    // A source item is re-matched by its drag; a free campaign response is removed as a
    // duplicate of the response it is dropped on.
    std::unique_ptr<CPageInteraction> drag;
    if (grid == EGrid::Questions) {
        if (IsSourceQuestionCell(cell))
            drag = std::make_unique<CQuestionDrag>(*this);
    } else if (IsSourceResponseCell(cell)) {
        drag = std::make_unique<CResponseRematchDrag>(*this);
    } else if (IsFreeCampaignResponseCell(cell)) {
        drag = std::make_unique<CResponseMergeDrag>(*this);
    }
    if (!drag) {
        RouteToInteraction(EGridReport::DragRefused, grid, cell);
        return -1;
    }
    BeginInteraction(std::move(drag), cell);
    return 0;
}

void CRightReconciliationPage::RegisterDragPickHandlers()
{
    // Every report of a grid goes to the interaction under way, which decides what it does.
    const std::pair<int, EGrid> grids[] = {{kQuestionGridId, EGrid::Questions},
                                           {kResponseGridId, EGrid::Responses}};
    for (const auto& [id, grid] : grids) {
        const auto route = [this, grid](EGridReport report) {
            return [this, grid, report](NMHDR& header) -> LRESULT {
                RouteToInteraction(report, grid, CellOf(header));
                return 0;
            };
        };
        AddNotifyHandler(id, WGN_BEGINDRAGQUERY,
                         [this, grid](NMHDR& header) { return OnDragQuery(grid, CellOf(header)); });
        AddNotifyHandler(id, GVN_BEGINDRAG, route(EGridReport::DragBegun));
        AddNotifyHandler(id, WGN_DRAGOVERQUERY, [this, grid](NMHDR& header) -> LRESULT {
            const auto shown = RouteToInteraction(EGridReport::DragOver, grid, CellOf(header));
            return shown && shown->Accepts ? 0 : -1;
        });
        AddNotifyHandler(id, WGN_DRAGLEAVE, route(EGridReport::DragLeave));
        AddNotifyHandler(id, GVN_HOVER, [this, grid](NMHDR& header) -> LRESULT {
            const auto shown = RouteToInteraction(EGridReport::Hover, grid, CellOf(header));
            if (shown && shown->Cursor)
                GridCtrl(grid).SetForcedCursor(shown->Cursor);
            return 0;
        });
        AddNotifyHandler(id, NM_CLICK, route(EGridReport::Click));
        // The drop goes to the cell the drag was last over, where the grid showed it taken.
        AddNotifyHandler(id, WGN_DROPPED, [this, grid](NMHDR&) -> LRESULT {
            RouteToInteraction(EGridReport::Drop, grid, GridCtrl(grid).GetLastDragOverCell());
            return 0;
        });
    }

    // Esc reaches whichever of the page's controls has the keyboard.
    installEventFilter(this);
    QWidget* const controls[] = {m_gridQuestions, m_gridResponses, m_overviewQuestions,
                                 m_overviewResponses};
    for (QWidget* control : controls)
        control->installEventFilter(this);
}

// Confirmations -------------------------------------------------------------------------------

QString CRightReconciliationPage::QuestionShortcut(const CQuestion* question) const
{
    return question ? question->GetShortcut() : QString();
}

QString CRightReconciliationPage::SourceQuestionShortcut(const qnr::CQuestion* source) const
{
    return source ? source->GetShortcut() : QString();
}

QString CRightReconciliationPage::ResponseCaption(const CModality* response) const
{
    return response ? GetModalityDisplayCaption(*response) : QString();
}

QString CRightReconciliationPage::SourceResponseCaption(const qnr::CModalite* source) const
{
    return source ? source->GetShortCaption() : QString();
}

bool CRightReconciliationPage::AskYesNo(const QString& text)
{
    return GetWindowServices().MessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool CRightReconciliationPage::ConfirmQuestionDrop(const CCellID& dragged, const CCellID& target)
{
    const QString ct = QuestionShortcut(GetCampaignQuestionAtRow(target.row));
    const QString st = SourceQuestionShortcut(GetSourceQuestionAtRow(target.row));
    const CQuestion* draggedQuestion = GetCampaignQuestionAtRow(dragged.row);
    const QString sd = SourceQuestionShortcut(GetSourceQuestionAtRow(dragged.row));
    QString lines;
    if (m_questionRows.GetSourceKey(target.row) != kNoSourceKey)
        lines += Line(IDS_BREAK_QUESTION_MATCHING_LINE, ct, st);
    if (draggedQuestion)
        lines += Line(IDS_BREAK_QUESTION_MATCHING_LINE, QuestionShortcut(draggedQuestion), sd);
    lines += Line(IDS_ADD_QUESTION_MATCHING, ct, sd);
    return AskYesNo(Confirmation(lines, IDS_CONTINUE));
}

bool CRightReconciliationPage::ConfirmSourceResponseDrop(const CCellID& dragged,
                                                         const CCellID& target)
{
    const QString rt = ResponseCaption(GetCampaignResponseAtRow(target.row));
    const QString st = SourceResponseCaption(GetSourceResponseAtRow(target.row));
    const CModality* draggedResponse = GetCampaignResponseAtRow(dragged.row);
    const QString sd = SourceResponseCaption(GetSourceResponseAtRow(dragged.row));
    QString lines;
    if (m_responseRows.GetSourceKey(target.row) != kNoSourceKey)
        lines += Line(IDS_BREAK_RESPONSE_MATCHING_LINE, rt, st);
    if (draggedResponse)
        lines += Line(IDS_BREAK_RESPONSE_MATCHING_LINE, ResponseCaption(draggedResponse), sd);
    lines += Line(IDS_ADD_RESPONSE_MATCHING, rt, sd);
    return AskYesNo(Confirmation(lines, IDS_CONTINUE));
}

bool CRightReconciliationPage::ConfirmCampaignResponseDrop(const CCellID& dragged,
                                                           const CCellID& target)
{
    const CModality* draggedResponse = GetCampaignResponseAtRow(dragged.row);
    const CModality* targetResponse = GetCampaignResponseAtRow(target.row);
    if (!draggedResponse || !targetResponse)
        return false;
    const QString rd = ResponseCaption(draggedResponse);
    const QString sd = SourceResponseCaption(GetSourceResponseAtRow(dragged.row));
    const bool targetHasSource = m_responseRows.GetSourceKey(target.row) != kNoSourceKey;
    const bool draggedHasSource = m_responseRows.GetSourceKey(dragged.row) != kNoSourceKey;
    QString lines;
    if (draggedHasSource)
        lines += Line(IDS_BREAK_RESPONSE_MATCHING_LINE, rd, sd);
    // A source response goes with the dragged response's row only onto a row without one.
    if (draggedHasSource && !targetHasSource)
        lines += Line(IDS_ADD_RESPONSE_MATCHING, ResponseCaption(targetResponse), sd);
    lines += Line(IDS_REMOVE_RESPONSE, rd);
    return AskYesNo(Confirmation(lines, IDS_CONTINUE_REMOVE));
}

bool CRightReconciliationPage::ConfirmMerge(const CCellID& merged, const CCellID& master)
{
    const CModality* mergedResponse = GetCampaignResponseAtRow(merged.row);
    const CModality* masterResponse = GetCampaignResponseAtRow(master.row);
    const QString r1 = ResponseCaption(mergedResponse);
    const QString r2 = ResponseCaption(masterResponse);
    // Two responses of one question often share a caption: their entry codes tell them apart.
    const CQuestion* question = GetCurrentQuestion();
    const QString merge =
        FormatString(LoadString(IDS_MERGE_RESPONSE), {r1, EntryCodeText(question, mergedResponse),
                                                      r2, EntryCodeText(question, masterResponse)});
    if (m_responseRows.GetSourceKey(merged.row) == kNoSourceKey)
        return AskYesNo(Confirmation(merge, IDS_CONTINUE));
    const QString s1 = SourceResponseCaption(GetSourceResponseAtRow(merged.row));
    return AskYesNo(Confirmation(Line(IDS_BREAK_RESPONSE_MATCHING_LINE, r1, s1) + merge,
                                 IDS_CONTINUE_AFTER_BREAK));
}

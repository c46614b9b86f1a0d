#include "views/recon/ReconInteractionEdits.h"

#include "app/EngineSettings.h"
#include "commands/DuplicateCommands.h"
#include "commands/MatchingCommands.h"
#include "commands/MetaCmd.h"
#include "commands/PropertyCommands.h"
#include "commands/QuestionCommands.h"
#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/Matchings.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/QuestionKinds.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DisplayCaptions.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/ViewDialogs.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconColumns.h"
#include "views/recon/ReconEdits.h"
#include "views/recon/ReconPageItems.h"
#include "views/recon/ReconRows.h"

using namespace pelko_wave;
using namespace recon_columns;

namespace recon_edits {

namespace {

// One line of a confirmation: its format with the two names.
QString Line(unsigned format, const QString& first, const QString& second = QString())
{
    return FormatString(LoadString(format), {first, second});
}

// The lines, an empty line and the closing question; true for Yes.
bool Confirm(const QString& lines, unsigned closing)
{
    return CPageEdits::AskYesNo(lines + QStringLiteral("\n") + LoadString(closing));
}

// How a confirmation names a campaign or source question (its shortcut) and a campaign or source
// response (its caption; a source response's in its volume's default language).
QString Shortcut(const CQuestion* question)
{
    return question ? question->GetShortcut() : QString();
}

QString Shortcut(const qnr::CQuestion* source)
{
    return source ? source->GetShortcut() : QString();
}

QString Caption(const CModality* response)
{
    return response ? GetModalityDisplayCaption(CPageItems::Campaign(), *response) : QString();
}

QString Caption(const qnr::CModalite* source)
{
    return source ? source->GetDefaultShortCaption() : QString();
}

// A row of a re-match as its confirmation names it: its campaign and source items (empty texts
// for none), and whether it has each.
struct SRematchRow
{
    QString Campaign;
    QString Source;
    bool HasCampaign = false;
    bool HasSource = false;
};

// The grid's row as a re-match names it: questions by their shortcuts, responses by their
// captions.
SRematchRow RematchRow(const CPageItems& items, EGrid grid, int row)
{
    if (grid == EGrid::Questions) {
        const CQuestion* question = items.GetCampaignQuestionAtRow(row);
        return {Shortcut(question), Shortcut(items.GetSourceQuestionAtRow(row)),
                question != nullptr, items.QuestionRows().HasSource(row)};
    }
    const CModality* response = items.GetCampaignResponseAtRow(row);
    return {Caption(response), Caption(items.GetSourceResponseAtRow(row)), response != nullptr,
            items.ResponseRows().HasSource(row)};
}

// Asks before the dragged row's source item goes to the target row's campaign item in the grid:
// the target row's matching breaks when it has a source item, the dragged row's when it has a
// campaign item, and the new matching is added. True for Yes.
bool ConfirmRematch(const CPageItems& items, EGrid grid, const CCellID& dragged,
                    const CCellID& target)
{
    const SRematchRow from = RematchRow(items, grid, dragged.row);
    const SRematchRow to = RematchRow(items, grid, target.row);
    const bool questions = grid == EGrid::Questions;
    const unsigned breakLine =
        questions ? IDS_BREAK_QUESTION_MATCHING_LINE : IDS_BREAK_RESPONSE_MATCHING_LINE;
    QString lines;
    if (to.HasSource)
        lines += Line(breakLine, to.Campaign, to.Source);
    if (from.HasCampaign)
        lines += Line(breakLine, from.Campaign, from.Source);
    lines += Line(questions ? IDS_ADD_QUESTION_MATCHING : IDS_ADD_RESPONSE_MATCHING, to.Campaign,
                  from.Source);
    return Confirm(lines, IDS_CONTINUE);
}

// Tells the user why an item cannot go where it was dropped or picked: the head, then the line
// of each problem found, in the order given.
void ShowReasons(unsigned headId, int problems,
                 std::initializer_list<std::pair<int, unsigned>> reasons)
{
    QString text = LoadString(headId);
    for (const auto& [bit, line] : reasons)
        if (problems & bit)
            text += LoadString(line);
    GetWindowServices().MessageBox(text, MB_OK | MB_ICONINFORMATION);
}

} // namespace

// Questions -----------------------------------------------------------------------------------

int QuestionRematchProblems(const CPageItems& items, const CCellID& source, const CCellID& target)
{
    const CCampaign* campaign = CPageItems::Campaign();
    const CQuestion* question = items.GetCampaignQuestionAtRow(target.row);
    const qnr::CQuestion* sourceQuestion = items.GetSourceQuestionAtRow(source.row);
    if (!campaign || !question || !sourceQuestion)
        return -1;
    int problems = 0;
    // Inside a loop as the source question is, and inside the campaign loop that the source
    // question's volume matches to the source question's loop: matched into another loop, the
    // question would lie in another loop than its source.
    const CVolume* volume = items.GetQuestionRowVolume(source.row);
    if (!HasSameLoopAncestry(*campaign, *question, *sourceQuestion) ||
        (volume && !IsInsideItsSourceLoop(*campaign, *volume, *question, *sourceQuestion)))
        problems |= RematchLoops;
    if (items.IsDeletedInWave(question->GetDeletionWaveId()))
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

bool CanRematchQuestion(const CPageItems& items, const CCellID& source, const CCellID& target)
{
    return QuestionRematchProblems(items, source, target) == 0;
}

void ShowQuestionRematchProblems(const CPageItems& items, const CCellID& source,
                                 const CCellID& target)
{
    const int problems = QuestionRematchProblems(items, source, target);
    if (problems & RematchNotSideColumn)
        return;
    ShowReasons(IDS_REMATCH_REASONS, problems,
                {{RematchLoops, IDS_REASON_LOOPS},
                 {RematchRemoved, IDS_REASON_REMOVED},
                 {RematchElementType, IDS_REASON_ELEMENT_TYPE},
                 {RematchQuestionType, IDS_REASON_QUESTION_TYPE}});
}

bool ConfirmQuestionRematch(const CPageItems& items, const CCellID& dragged, const CCellID& target)
{
    return ConfirmRematch(items, EGrid::Questions, dragged, target);
}

bool RematchQuestion(const CPageItems& items, const CPageEdits& edits, const CCellID& pick,
                     const CCellID& target)
{
    CCampaign* campaign = CPageItems::Campaign();
    if (!campaign)
        return false;
    // The target row: its campaign question, and the source question it gives up.
    CVolume* targetVolume = items.GetQuestionRowVolume(target.row);
    CQuestion* targetQuestion = items.GetCampaignQuestionAtRow(target.row);
    if (!targetQuestion)
        return false;
    const qnr::CQuestion* targetSource = nullptr;
    if (items.QuestionRows().HasSource(target.row)) {
        targetSource = items.GetSourceQuestionAtRow(target.row);
        if (!targetVolume || !targetSource)
            return false;
    }

    // The pick row: the source question that moves, and the campaign question it leaves.
    CVolume* pickVolume = items.GetQuestionRowVolume(pick.row);
    const long pickId = items.QuestionRows().GetId(pick.row);
    CQuestion* pickQuestion = items.GetCampaignQuestionAtRow(pick.row);
    const qnr::CQuestion* pickSource = items.GetSourceQuestionAtRow(pick.row);
    if (!pickVolume || (pickId > 0 && !pickQuestion) || !pickSource)
        return false;

    auto composite = std::make_unique<CMetaCmd>(IDS_REMATCH_QUESTION);
    if (pickQuestion)
        composite->AddCmd(std::make_unique<CCmdBreakQuesMatching>(campaign, pickVolume,
                                                                  pickQuestion, pickSource));
    if (targetSource)
        composite->AddCmd(std::make_unique<CCmdBreakQuesMatching>(campaign, targetVolume,
                                                                  targetQuestion, targetSource));
    if (const CQuestionMatching* held =
            targetVolume != pickVolume
                ? pickVolume->FindQuestionMatchingInherited(targetQuestion->GetQuestionId(),
                                                            pickVolume->GetVolumeId())
                : nullptr) {
        // A source question given to a campaign question dropped on its row of another volume is
        // matched in the source question's volume: a matching of the campaign question still
        // held there when the step runs, besides the one made, would give it two sources there.
        const int questionId = targetQuestion->GetQuestionId();
        composite->AddCmd(std::make_unique<CCmdWhen>(
            [pickVolume, questionId] {
                return pickVolume->FindQuestionMatchingInherited(
                           questionId, pickVolume->GetVolumeId()) != nullptr;
            },
            std::make_unique<CCmdBreakQuesMatching>(
                campaign, pickVolume, targetQuestion,
                pickVolume->GetQuestionnaire().FindQuestionById(held->GetSourceId().toInt()))));
    }
    composite->AddCmd(std::make_unique<CCmdCreateQuesMatching>(
        campaign, pickVolume, targetQuestion, pickSource, GetMatchingSettings(GetWaveApp())));
    // A loop that gives up its source loop, or takes another, leaves the questions inside it
    // matched to those of a source loop it no longer matches: their matchings break with the
    // loop's, from the earlier of the two volumes on.
    const int fromVolumeId = targetSource && campaign->IsVolumeBefore(targetVolume->GetVolumeId(),
                                                                      pickVolume->GetVolumeId())
                                 ? targetVolume->GetVolumeId()
                                 : pickVolume->GetVolumeId();
    for (CQuestion* loop :
         {pickQuestion, targetQuestion == pickQuestion ? nullptr : targetQuestion})
        if (loop && loop->GetElementType() == qnr::ElementLoop)
            composite->AddCmd(
                std::make_unique<CCmdBreakMatchingsAcrossLoops>(campaign, loop, fromVolumeId));
    const int leftId = pickQuestion ? pickQuestion->GetQuestionId() : -1;
    if (!edits.Issue(std::move(composite)))
        return false;
    // A question that first appeared in this wave may have been made for the source question by
    // mistake: it is offered for removal.
    if (leftId > 0)
        edits.OfferRemoveLeftQuestion(leftId);
    return true;
}

// Responses -----------------------------------------------------------------------------------

namespace {

// Why a response grid's cell cannot take a response, whatever its row holds: a cell on neither
// side of a row, or not on the campaign response's texts.
int CellProblems(const CPageItems& items, const CCellID& cell)
{
    int problems = 0;
    if (cell.row < items.ResponseRows().GetGrid().GetFixedRowCount() ||
        Column(EGrid::Responses, cell.col).Side == ESide::None)
        problems |= ResponseNoSide;
    if (!IsItemColumn(EGrid::Responses, cell.col, ESide::Campaign))
        problems |= ResponseNotCampaignCell;
    return problems;
}

} // namespace

int ResponseTargetProblems(const CPageItems& items, const CCellID& cell)
{
    const CCampaign* campaign = CPageItems::Campaign();
    if (!campaign)
        return -1;
    int problems = CellProblems(items, cell);
    const CModality* response = items.GetCampaignResponseAtRow(cell.row);
    if (!response)
        problems |= ResponseMissing;
    else if (items.IsResponseRemovedInWave(*response))
        problems |= ResponseRemoved;
    return problems;
}

bool CanTakeSourceResponse(const CPageItems& items, const CCellID& cell)
{
    return ResponseTargetProblems(items, cell) == 0;
}

void ShowResponseProblems(unsigned headId, int problems)
{
    if (problems & (ResponseNoSide | ResponseOwnRow))
        return;
    ShowReasons(headId, problems,
                {{ResponseMissing, IDS_REASON_NO_CAMPAIGN_RESPONSE},
                 {ResponseRemoved, IDS_REASON_RESPONSE_REMOVED},
                 {ResponseNotCampaignCell, IDS_REASON_NOT_CAMPAIGN_RESPONSE_CELL},
                 {ResponseMerged, IDS_REASON_RESPONSE_MERGED},
                 {ResponseBothMatched, IDS_REASON_BOTH_RESPONSES_MATCHED}});
}

bool ConfirmResponseRematch(const CPageItems& items, const CCellID& dragged, const CCellID& target)
{
    return ConfirmRematch(items, EGrid::Responses, dragged, target);
}

bool RematchResponse(const CPageItems& items, const CPageEdits& edits, const CCellID& pick,
                     const CCellID& target)
{
    CWaitCursor wait;
    CCampaign* campaign = CPageItems::Campaign();
    CVolume* volume = items.GetResponseVolume();
    if (!campaign || !volume || pick.row == target.row)
        return false;

    // The pick row: the source response that moves, and the campaign response it leaves.
    const long pickId = items.ResponseRows().GetId(pick.row);
    CModality* pickResponse = items.GetCampaignResponseAtRow(pick.row);
    const qnr::CModalite* pickSource = items.GetSourceResponseAtRow(pick.row);
    if ((pickId > 0 && !pickResponse) || !pickSource)
        return false;

    // The target row: a campaign response, and the source response it gives up.
    CModality* targetResponse = items.GetCampaignResponseAtRow(target.row);
    if (!targetResponse)
        return false;
    const qnr::CModalite* targetSource = items.GetSourceResponseAtRow(target.row);

    auto composite = std::make_unique<CMetaCmd>(IDS_REMATCH_RESPONSE);
    if (pickResponse)
        composite->AddCmd(
            std::make_unique<CCmdBreakModMatching>(campaign, volume, pickResponse, pickSource));
    if (targetSource)
        composite->AddCmd(
            std::make_unique<CCmdBreakModMatching>(campaign, volume, targetResponse, targetSource));
    composite->AddCmd(std::make_unique<CCmdCreateModMatching>(
        campaign, volume, targetResponse, pickSource, GetMatchingSettings(GetWaveApp()).NGram));
    const int leftId = pickResponse ? pickResponse->GetModalityId() : -1;
    if (!edits.Issue(std::move(composite)))
        return false;
    if (leftId > 0)
        edits.OfferRemoveLeftResponse(leftId);
    return true;
}

// Merging -------------------------------------------------------------------------------------

bool ConfirmMerge(const CPageItems& items, const CCellID& merged, const CCellID& master)
{
    const CModality* mergedResponse = items.GetCampaignResponseAtRow(merged.row);
    const CModality* masterResponse = items.GetCampaignResponseAtRow(master.row);
    // Two responses of one question often share a caption: their entry codes tell them apart.
    const CQuestion* question = items.GetCurrentQuestion();
    const QString merge =
        FormatString(LoadString(IDS_MERGE_RESPONSE),
                     {Caption(mergedResponse), items.EntryCodeText(question, mergedResponse),
                      Caption(masterResponse), items.EntryCodeText(question, masterResponse)});
    if (!items.ResponseRows().HasSource(merged.row))
        return Confirm(merge, IDS_CONTINUE);
    const QString source = Caption(items.GetSourceResponseAtRow(merged.row));
    return Confirm(Line(IDS_BREAK_RESPONSE_MATCHING_LINE, Caption(mergedResponse), source) + merge,
                   IDS_CONTINUE_AFTER_BREAK);
}

void MergeResponse(const CPageItems& items, const CPageEdits& edits, const CCellID& merged,
                   const CCellID& master)
{
    CCampaign* campaign = CPageItems::Campaign();
    CVolume* volume = items.GetResponseVolume();
    CQuestion* question = items.GetCurrentQuestion();
    CModality* kept = items.GetCampaignResponseAtRow(master.row);
    CModality* child = items.GetCampaignResponseAtRow(merged.row);
    if (!campaign || !volume || !question || !kept || !child)
        return;
    const qnr::CModalite* source = items.GetSourceResponseAtRow(merged.row);

    // The merged response gives up its source response and every matching from the wave on, is
    // removed as of the wave and points at the response it was merged into.
    auto composite = std::make_unique<CMetaCmd>(IDS_MERGE_RESPONSES);
    edits.AddEndOfResponseMatchings(*composite, *question, *child, source);
    composite->AddCmd(std::make_unique<CCmdChangeModality>(campaign, child,
                                                           MODALITY_PROP_IS_DELETED, CValue(true)));
    composite->AddCmd(std::make_unique<CCmdChangeModality>(
        campaign, child, MODALITY_PROP_DELETION_WAVE, CValue(int(items.GetWaveId()))));
    composite->AddCmd(std::make_unique<CCmdMergeModalities>(campaign, volume, kept, child));
    edits.Issue(std::move(composite));
}

// Duplicates ----------------------------------------------------------------------------------

int DuplicateProblems(const CPageItems& items, const CCellID& dragged, const CCellID& cell)
{
    const CCampaign* campaign = CPageItems::Campaign();
    const CModality* draggedResponse = items.GetCampaignResponseAtRow(dragged.row);
    if (!campaign || !draggedResponse)
        return -1;
    int problems = CellProblems(items, cell);
    if (cell.row == dragged.row)
        problems |= ResponseOwnRow;
    const CModality* response = items.GetCampaignResponseAtRow(cell.row);
    if (!response)
        return problems | ResponseMissing;
    const unsigned merge =
        MergeModalitiesProblems(*campaign, items.GetCurrentVolume(),
                                draggedResponse->GetModalityId(), response->GetModalityId());
    if (merge & MergeMissing)
        problems |= ResponseMissing;
    if (merge & MergeAlreadyMerged)
        problems |= ResponseMerged;
    if (merge & MergeBothMatched)
        problems |= ResponseBothMatched;
    return problems;
}

bool CanRemoveAsDuplicate(const CPageItems& items, const CCellID& dragged, const CCellID& cell)
{
    return DuplicateProblems(items, dragged, cell) == 0;
}

bool ConfirmDuplicateRemoval(const CPageItems& items, const CCellID& dragged, const CCellID& target)
{
    const CModality* draggedResponse = items.GetCampaignResponseAtRow(dragged.row);
    const CModality* targetResponse = items.GetCampaignResponseAtRow(target.row);
    if (!draggedResponse || !targetResponse)
        return false;
    const QString rd = Caption(draggedResponse);
    const QString sd = Caption(items.GetSourceResponseAtRow(dragged.row));
    const bool targetHasSource = items.ResponseRows().HasSource(target.row);
    const bool draggedHasSource = items.ResponseRows().HasSource(dragged.row);
    // A duplicate often has the caption of the response it is dropped on: the line that removes
    // it names both, and their entry codes tell the response that goes from the one that stays
    // (and takes its source response).
    const CQuestion* question = items.GetCurrentQuestion();
    QString lines;
    if (draggedHasSource)
        lines += Line(IDS_BREAK_RESPONSE_MATCHING_LINE, rd, sd);
    // A source response goes with the dragged response's row only onto a row without one.
    if (draggedHasSource && !targetHasSource)
        lines += FormatString(
            LoadString(IDS_ADD_RESPONSE_MATCHING_ENTRY_CODE),
            {Caption(targetResponse), items.EntryCodeText(question, targetResponse), sd});
    lines += FormatString(LoadString(IDS_REMOVE_RESPONSE),
                          {rd, items.EntryCodeText(question, draggedResponse),
                           Caption(targetResponse), items.EntryCodeText(question, targetResponse)});
    return Confirm(lines, IDS_CONTINUE_REMOVE);
}

void RemoveDuplicateResponse(const CPageItems& items, const CPageEdits& edits,
                             const CCellID& dragged, const CCellID& target)
{
    CCampaign* campaign = CPageItems::Campaign();
    CWave* wave = items.Wave();
    CModality* kept = items.GetCampaignResponseAtRow(target.row);
    CModality* duplicate = items.GetCampaignResponseAtRow(dragged.row);
    if (!campaign || !wave || !kept || !duplicate ||
        items.GetQuestionFocusRow() < items.QuestionRows().GetGrid().GetFixedRowCount())
        return;
    const CQuestion* question = campaign->GetQuestionById(kept->GetQuestionId());
    if (!question)
        return;
    if (!edits.Issue(std::make_unique<CCmdRemoveDuplicateModality>(
            campaign, wave, items.GetResponseVolume(), question->GetQuestionId(), kept, duplicate)))
        return;

    // Both captions name one answer: a caption library may say so for the next reconciliations.
    if (!CPageEdits::AskYesNo(LoadString(IDS_ADD_TO_CAPTION_LIBRARY)))
        return;
    IViewDialogs* dialogs = GetViewDialogs();
    if (!dialogs)
        return;
    SCaptionLibraryDlgRequest request;
    request.Mode = CAPTION_LIBRARY_EDIT;
    request.ProposeCaptions = true;
    request.FirstCaption = GetModalityDisplayCaption(CPageItems::Campaign(), *kept);
    request.SecondCaption = GetModalityDisplayCaption(CPageItems::Campaign(), *duplicate);
    CModalDialogScope modal;
    dialogs->RunCaptionLibraryDlg(edits.DialogParent(), request);
}

} // namespace recon_edits

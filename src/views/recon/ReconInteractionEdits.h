#pragma once

#include "grid/CellID.h"

class CPageEdits;
class CPageItems;

// What the reconciliation page's picks and drags check, ask and do, on the rows the page shows:
// whether an item may go to a row, the boxes that list the matchings a drop or a click would
// break, add, merge or remove before anything changes (true for Yes), and the undoable steps
// they run on the page's command road. A pick and a drag that move the same kind of item share
// them.
namespace recon_edits {

// Why the source row's question cannot go to the target row's campaign question: bits, all of
// them (-1) when either question is missing.
enum ERematchProblem
{
    RematchLoops = 1,
    RematchRemoved = 2,
    RematchElementType = 4,
    RematchQuestionType = 8,
    // The target column belongs to neither side (the row number).
    RematchNotSideColumn = 16
};
int QuestionRematchProblems(const CPageItems& items, const CCellID& source, const CCellID& target);
// Whether the source row's question may go to the target row's campaign question: a drop or a
// pick's click anywhere on the target row's campaign side or source side.
bool CanRematchQuestion(const CPageItems& items, const CCellID& source, const CCellID& target);
// Tells the user the reasons, unless the target is outside the sides' columns.
void ShowQuestionRematchProblems(const CPageItems& items, const CCellID& source,
                                 const CCellID& target);
// Asks before the dragged row's source question goes to the target row's campaign question, with
// the matchings it breaks and the one it adds named by the questions' shortcuts; true for Yes.
bool ConfirmQuestionRematch(const CPageItems& items, const CCellID& dragged, const CCellID& target);
// Moves the pick row's source question to the target row's campaign question in one undoable
// step; when the campaign question it left first appeared in the page's wave, offers to remove
// it. False when a row lacks what it needs or the command failed.
bool RematchQuestion(const CPageItems& items, const CPageEdits& edits, const CCellID& pick,
                     const CCellID& target);

// Why a response cannot go to the target cell's campaign response: bits.
enum EResponseProblem
{
    // The row holds no campaign response.
    ResponseMissing = 1,
    // The campaign response is removed as of the page's wave.
    ResponseRemoved = 2,
    // The cell is not the campaign response's code, entry code or caption.
    ResponseNotCampaignCell = 4,
    // The dragged response or the target is already the master or the child of a merging.
    ResponseMerged = 8,
    // The volume shown matches both the dragged response and the target.
    ResponseBothMatched = 16,
    // The cell lies on neither side of a row: a heading or the row number.
    ResponseNoSide = 32,
    // The dragged response's own row, where a drop asks for nothing.
    ResponseOwnRow = 64
};
// Why a source response cannot go to the cell's campaign response, nor a merged one into it.
int ResponseTargetProblems(const CPageItems& items, const CCellID& cell);
// Whether a source response may go to the cell's campaign response, or a merged one into it: a
// campaign response still alive after the page's wave.
bool CanTakeSourceResponse(const CPageItems& items, const CCellID& cell);
// Tells the user why a response cannot go to a cell, under the head of the text's id, unless the
// cell lies on neither side of a row or on the dragged response's own row.
void ShowResponseProblems(unsigned headId, int problems);
// The same for the dragged row's source response and the target row's campaign response, named
// by their captions.
bool ConfirmResponseRematch(const CPageItems& items, const CCellID& dragged, const CCellID& target);
// Moves the pick row's source response to the target row's campaign response in one undoable
// step, then offers to remove the campaign response it left as for a question. False when a row
// lacks what it needs or the command failed.
bool RematchResponse(const CPageItems& items, const CPageEdits& edits, const CCellID& pick,
                     const CCellID& target);

// Merging the merged row's campaign response into the master row's, in one undoable step.
bool ConfirmMerge(const CPageItems& items, const CCellID& merged, const CCellID& master);
void MergeResponse(const CPageItems& items, const CPageEdits& edits, const CCellID& merged,
                   const CCellID& master);

// Why the dragged row's campaign response cannot be removed as a duplicate of the cell's; all
// bits (-1) when the dragged response is missing.
int DuplicateProblems(const CPageItems& items, const CCellID& dragged, const CCellID& cell);
// Whether the dragged row's campaign response may be removed as a duplicate of the cell's.
bool CanRemoveAsDuplicate(const CPageItems& items, const CCellID& dragged, const CCellID& cell);
bool ConfirmDuplicateRemoval(const CPageItems& items, const CCellID& dragged,
                             const CCellID& target);
// Removes the dragged row's campaign response as a duplicate of the target row's, then offers
// to add both captions to a caption library.
void RemoveDuplicateResponse(const CPageItems& items, const CPageEdits& edits,
                             const CCellID& dragged, const CCellID& target);

} // namespace recon_edits

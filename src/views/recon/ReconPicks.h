#pragma once

#include "views/recon/ReconRematches.h"

// The pick modes of the reconciliation page. Each starts on the focus cell of its grid when its
// command runs; the pointer then shows over each cell of the grid whether a click there acts. A
// click on its grid ends it, and so does Enter on the row the keyboard is on: where the item
// cannot go, a box lists the reasons.

// "Re-match Source Question": the started row's source question goes to the clicked row's
// campaign question.
class CQuestionPick : public CQuestionRematch
{
public:
    explicit CQuestionPick(const SInteractionContext& context)
        : CQuestionRematch(context, EInteraction::QuestionPick)
    {
    }

protected:
    bool Accepts(const CCellID& cell) const override;
};

// "Re-match Source Response": the started row's source response goes to the clicked row's
// campaign response.
class CResponsePick : public CResponseRematch
{
public:
    explicit CResponsePick(const SInteractionContext& context)
        : CResponseRematch(context, EInteraction::ResponsePick)
    {
    }

protected:
    bool Accepts(const CCellID& cell) const override;
};

// "Merge Campaign Response": the started row's campaign response is merged into the clicked
// row's, and the selection goes with the master's row.
class CMergePick : public CPageInteraction
{
public:
    explicit CMergePick(const SInteractionContext& context)
        : CPageInteraction(context, EInteraction::MergePick)
    {
    }

protected:
    bool Accepts(const CCellID& cell) const override;
    bool Confirm(const CCellID& cell) const override;
    void Act(const CCellID& cell) const override;
    void ShowRefusal(const CCellID& cell) const override;
};

#pragma once

#include "views/recon/ReconInteraction.h"

// The pick modes of the reconciliation page. Each starts on the focus cell of its grid when its
// command runs; the pointer then shows over each cell of the grid whether a click there acts.

// "Re-match Source Question": the started row's source question goes to the clicked row's
// campaign question. A click where it cannot go lists the reasons.
class CQuestionPick : public CPageInteraction
{
public:
    explicit CQuestionPick(const SInteractionContext& context)
        : CPageInteraction(context, EInteraction::QuestionPick)
    {
    }
    void Finish(const CCellID& cell) override;

protected:
    bool Accepts(const CCellID& cell) const override;
};

// "Re-match Source Response": the started row's source response goes to the clicked row's
// campaign response.
class CResponsePick : public CPageInteraction
{
public:
    explicit CResponsePick(const SInteractionContext& context)
        : CPageInteraction(context, EInteraction::ResponsePick)
    {
    }
    void Finish(const CCellID& cell) override;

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
    void Finish(const CCellID& cell) override;

protected:
    bool Accepts(const CCellID& cell) const override;
};

#pragma once

#include "views/recon/ReconRematches.h"

// The drags of the reconciliation page. Each starts on the cell the grid drags from and takes a
// drop only on another row, where its item can go; the drop asks before it changes anything. A
// drop where the item cannot go lists the reasons, as a pick's click there does.

// A source question dragged onto a campaign question: re-matched there.
class CQuestionDrag : public CQuestionRematch
{
public:
    explicit CQuestionDrag(const SInteractionContext& context)
        : CQuestionRematch(context, EInteraction::QuestionDrag)
    {
    }

protected:
    bool Accepts(const CCellID& cell) const override;
};

// A source response dragged onto a campaign response: re-matched there.
class CResponseRematchDrag : public CResponseRematch
{
public:
    explicit CResponseRematchDrag(const SInteractionContext& context)
        : CResponseRematch(context, EInteraction::ResponseRematchDrag)
    {
    }

protected:
    bool Accepts(const CCellID& cell) const override;
};

// A campaign response, neither master nor child of a merging, dragged onto another campaign
// response: removed as its duplicate.
class CResponseMergeDrag : public CPageInteraction
{
public:
    explicit CResponseMergeDrag(const SInteractionContext& context)
        : CPageInteraction(context, EInteraction::ResponseMergeDrag)
    {
    }

protected:
    bool Accepts(const CCellID& cell) const override;
    bool Confirm(const CCellID& cell) const override;
    void Act(const CCellID& cell) const override;
    void ShowRefusal(const CCellID& cell) const override;
};

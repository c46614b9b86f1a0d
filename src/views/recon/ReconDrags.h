#pragma once

#include "views/recon/ReconInteraction.h"

// The drags of the reconciliation page. Each starts on the cell the grid drags from and takes a
// drop only on another row, where its item can go; the drop asks before it changes anything.

// A source question dragged onto a campaign question: re-matched there.
class CQuestionDrag : public CPageInteraction
{
public:
    explicit CQuestionDrag(const SInteractionContext& context)
        : CPageInteraction(context, EInteraction::QuestionDrag)
    {
    }
    void Finish(const CCellID& cell) override;

protected:
    bool Accepts(const CCellID& cell) const override;
};

// A source response dragged onto a campaign response: re-matched there.
class CResponseRematchDrag : public CPageInteraction
{
public:
    explicit CResponseRematchDrag(const SInteractionContext& context)
        : CPageInteraction(context, EInteraction::ResponseRematchDrag)
    {
    }
    void Finish(const CCellID& cell) override;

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
    void Finish(const CCellID& cell) override;

protected:
    bool Accepts(const CCellID& cell) const override;
};

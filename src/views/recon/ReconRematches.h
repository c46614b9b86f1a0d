#pragma once

#include "views/recon/ReconInteraction.h"

// The re-matches of a source item by hand: the item of the row the interaction started on goes to
// the campaign item of the row a pick's click or a drag's drop names. The pick and the drag of
// one kind of item ask, act and explain a refusal alike; they differ only in the cells that take
// the item.

// A source question re-matched to a campaign question; a refusal lists the reasons the questions
// do not fit.
class CQuestionRematch : public CPageInteraction
{
protected:
    using CPageInteraction::CPageInteraction;
    bool Confirm(const CCellID& cell) const override;
    void Act(const CCellID& cell) const override;
    void ShowRefusal(const CCellID& cell) const override;
};

// A source response re-matched to a campaign response; a refusal lists why the row's campaign
// side cannot take it.
class CResponseRematch : public CPageInteraction
{
protected:
    using CPageInteraction::CPageInteraction;
    bool Confirm(const CCellID& cell) const override;
    void Act(const CCellID& cell) const override;
    void ShowRefusal(const CCellID& cell) const override;
};

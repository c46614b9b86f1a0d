#pragma once

#include <set>

// What one change of the campaign touched, by ids: what the views must show anew and which
// cached differences it made stale. A composite change holds the scopes of all its parts.
struct CChangeScope
{
    // Anything may have changed (the campaign brought up to date, every question's counts):
    // every view fills itself again and every difference is stale.
    bool Everything = false;
    // The campaign's own properties or its languages.
    bool Campaign = false;
    // The order of the campaign's questions or responses, or its chapters.
    bool Order = false;
    // Items may have left the campaign (removed, or made and taken back): what is kept about
    // them by id must go, before a new item is given the id again.
    bool Removals = false;
    // Waves whose properties or list of volumes changed.
    std::set<int> Waves;
    // Volumes whose properties or state changed.
    std::set<int> Volumes;
    // Waves whose matchings may all have changed: their differences, and those of every later
    // wave (its volumes may inherit), are stale. With AllWaves, every wave's.
    std::set<int> MatchedWaves;
    bool AllWaves = false;
    // Campaign questions whose properties, responses or matchings changed.
    std::set<int> Questions;
    // Campaign responses that changed; their questions are among Questions.
    std::set<int> Responses;
    // The campaign questions and responses among those that the step itself removed as of a wave
    // (or took the removal back from) or merged into another: the views mark the rows of those
    // the step left removed or merged, and a later step that only touches them shows them plain.
    std::set<int> QuestionsEditedAway;
    std::set<int> ResponsesEditedAway;
    // The step stands for several steps of a batch (a group of many edits undone or redone, an
    // issuer's run of many commands): a view that brings its items up to date one step at a time
    // shows them anew instead, once.
    bool ShowAnew = false;
    // The source items the step frees were given back (a campaign item's appearance moved
    // later), not broken off one by one: they show as any other free source item, not alone.
    bool SourcesGivenBack = false;

    bool IsEmpty() const
    {
        return !Everything && !Campaign && !Order && !Removals && !AllWaves && !ShowAnew &&
               Waves.empty() && Volumes.empty() && MatchedWaves.empty() && Questions.empty() &&
               Responses.empty();
    }
    // Takes in what the other scope touched.
    void Merge(const CChangeScope& other)
    {
        Everything = Everything || other.Everything;
        Campaign = Campaign || other.Campaign;
        Order = Order || other.Order;
        Removals = Removals || other.Removals;
        AllWaves = AllWaves || other.AllWaves;
        ShowAnew = ShowAnew || other.ShowAnew;
        SourcesGivenBack = SourcesGivenBack || other.SourcesGivenBack;
        Waves.insert(other.Waves.begin(), other.Waves.end());
        Volumes.insert(other.Volumes.begin(), other.Volumes.end());
        MatchedWaves.insert(other.MatchedWaves.begin(), other.MatchedWaves.end());
        Questions.insert(other.Questions.begin(), other.Questions.end());
        Responses.insert(other.Responses.begin(), other.Responses.end());
        QuestionsEditedAway.insert(other.QuestionsEditedAway.begin(),
                                   other.QuestionsEditedAway.end());
        ResponsesEditedAway.insert(other.ResponsesEditedAway.begin(),
                                   other.ResponsesEditedAway.end());
    }
};

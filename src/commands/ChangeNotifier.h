#pragma once

#include "commands/CallBackInfo.h"
#include "model/ChangeScope.h"
#include "model/Guid.h"
#include "platform/ViewState.h"

#include <QList>
#include <QObject>

#include <optional>

// One step the history ran: a command done, a step undone or redone (a failed step taken back
// is announced as the undo or redo that took it back), or a batch of such steps announced as one.
// It holds what its change record declares, as values, so that it reaches the views whole from
// whichever thread it ran on.
struct CHistoryStep
{
    EStepPhase Phase = EStepPhase::Done;
    // The view that issued the command; null for the application's and the dialogs' commands.
    const QObject* Issuer = nullptr;
    // The group of history entries the step's command belongs to; all zero for none.
    GUID GroupId;
    // What the step touched (the record's scope, its parts' included).
    CChangeScope Scope;
    // What the user should see after it, and whether its rows are highlighted.
    CChangeFocus Focus;
    // An Undo or Redo of a command issued with a snapshot of the panes: the panes as they were
    // when the command was issued, which they take again before they show the step's focus.
    std::optional<CViewState> View;

    // Takes in a later step of the same batch: what either touched, the later one's focus (or
    // the earlier one's when the later asks for none), highlighted when either is, and the first
    // snapshot of the panes.
    void Merge(const CHistoryStep& later)
    {
        if (!View)
            View = later.View;
        Phase = later.Phase;
        if (later.Issuer)
            Issuer = later.Issuer;
        GroupId = later.GroupId;
        Scope.Merge(later.Scope);
        const bool highlight = Focus.Highlight || later.Focus.Highlight;
        if (later.Focus.HasItem())
            Focus = later.Focus;
        Focus.Highlight = highlight;
    }
};

// A change of the options in force that alters what the reconciliation page shows.
struct COptionsChange
{
    // The differences found under the old options no longer hold.
    bool Differences = false;
    // The question grid's columns follow the view flags.
    bool Columns = false;
    // The page's rows: the wave is loaded again.
    bool Wave = false;
    // The response grid's rows only: filled again from the focused question.
    bool Responses = false;

    bool Any() const { return Differences || Columns || Wave || Responses; }
};

// The one notifier of changes to the open campaign. The application announces every step of its
// history here, once, after the difference cache has dropped what the step made stale; in the
// window, the one owner of what the panes show hears it and hands it to the panes in turns (each
// brings itself up to date, then what the step's focus names is shown), so that the order in
// which they subscribed never matters. It is the one road from a step to the views. Subscribers
// are called in the order they subscribed, on the application's thread. The steps of a batch (a
// group undone or redone at once, an issuer's run of many commands) are announced as one when
// the batch ends.
class CChangeNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void AnnounceStep(const CHistoryStep& step) { Q_EMIT StepRun(step); }
    void AnnounceHistoryChanged() { Q_EMIT HistoryChanged(); }
    void AnnounceCampaignReplaced() { Q_EMIT CampaignReplaced(); }
    void AnnounceOptionsChanged(const COptionsChange& change) { Q_EMIT OptionsChanged(change); }
    void AnnounceSourcePathsChanged(const QList<int>& volumeIds)
    {
        Q_EMIT SourcePathsChanged(volumeIds);
    }

Q_SIGNALS:
    // After each step of the history, with its record.
    void StepRun(const CHistoryStep& step);
    // After every operation of the history (a command executed, a step undone, redone, taken
    // back or dropped), once its steps are announced.
    void HistoryChanged();
    // Another campaign took the open one's place (New, Open): what every view showed is gone.
    void CampaignReplaced();
    // Other options are in force (the options sheet, the switch between global and local
    // options), once the difference cache has dropped what they made stale.
    void OptionsChanged(const COptionsChange& change);
    // A save gave these volumes other source paths, outside the history: the working copies it
    // made in the data folder, or the data folder that Save As moved along.
    void SourcePathsChanged(const QList<int>& volumeIds);
};

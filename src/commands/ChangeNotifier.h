#pragma once

#include "model/ChangeScope.h"
#include "model/Guid.h"

#include <QObject>

class CCallBackInfo;

// One step the history ran: a command done, a step undone or redone (a failed step taken back
// is announced as the undo or redo that took it back), with its change record and its scope.
struct CHistoryStep
{
    enum EPhase
    {
        Done,
        Undone,
        Redone
    };
    EPhase Phase = Done;
    // The command's record; null for a command that made none. Valid during the announcement.
    const CCallBackInfo* Record = nullptr;
    // The view that issued the command; null for the application's and the dialogs' commands.
    const QObject* Issuer = nullptr;
    // Whether the issuer highlights what the step (or a part of it) changed.
    bool Highlight = false;
    // The group of history entries the step's command belongs to; all zero for none.
    GUID GroupId;
    // What the step touched (the record's scope, its parts' included).
    CChangeScope Scope;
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
// history here, once, after the difference cache has dropped what the step made stale; the
// views subscribe and bring themselves up to date, each on its own. Subscribers are called in the
// order they subscribed, on the application's thread, before the issuer's own callbacks.
class CChangeNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void AnnounceStep(const CHistoryStep& step) { Q_EMIT StepRun(step); }
    void AnnounceHistoryChanged() { Q_EMIT HistoryChanged(); }
    void AnnounceCampaignReplaced() { Q_EMIT CampaignReplaced(); }
    void AnnounceOptionsChanged(const COptionsChange& change) { Q_EMIT OptionsChanged(change); }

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
};

#pragma once

#include "commands/CallBackInfo.h"

#include <functional>
#include <memory>

class QObject;

// The issuer's callbacks that travel with a command. Each receives the change record of one
// step and owns it from then on; a callback may be empty, and then the history or composite
// that has a record to deliver deletes it. They run after every subscriber of the change
// notifier has brought itself up to date, so that an issuer only selects or highlights what the
// user just did.
using CCmdCallBack = CCallBackInfo::CallBack;

// Called after each successful step of the command.
struct CCmdCallBacks
{
    CCmdCallBack AfterDo;
    CCmdCallBack AfterUndo;
    CCmdCallBack AfterRedo;
    // The view that issued the command (none for a command of the application or of a dialog);
    // announced with every step, so that a subscriber knows the steps it issued itself.
    const QObject* Issuer = nullptr;
    // The phases after which the issuer highlights what the step changed: bits
    // 1 << CHistoryStep::EPhase (Done 1, Undone 2, Redone 4).
    unsigned Highlight = 0;

    enum : unsigned
    {
        HighlightDone = 1,
        HighlightUndone = 2,
        HighlightRedone = 4
    };
};

// Called just before the history undoes or redoes the command, with the record that the
// command makes for that moment.
struct CCmdPreCallBacks
{
    CCmdCallBack BeforeUndo;
    CCmdCallBack BeforeRedo;
};

// Hands the record to the callback, which owns it from then on (it is called also with a null
// record); without a callback the record is deleted here. The record's parts go first, each to
// its own callback, in the order they ran.
void DeliverCallBackInfo(const CCmdCallBack& callBack, std::unique_ptr<CCallBackInfo> record);

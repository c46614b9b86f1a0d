#pragma once

#include "commands/CallBackInfo.h"

#include <functional>
#include <memory>

class QObject;

// The issuer's callbacks that travel with a command. Each receives the change record of one
// step and owns it from then on; a callback may be empty, and then the history or composite
// that has a record to deliver deletes it. They run after every subscriber of the change
// notifier has brought itself up to date (inside a batch of steps, once the whole batch is
// announced, so a record must not be read for items a later step of the batch removed), for an
// issuer that learns something from the record besides what it shows: the views select and
// highlight what a step's record asks by its focus, without callbacks.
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

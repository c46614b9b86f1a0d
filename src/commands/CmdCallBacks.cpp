/*
 * Hands a step's change record to its callback, after each part's record has gone to its own
 * callback.
 */
#include "commands/CmdCallBacks.h"

void DeliverCallBackInfo(const CCmdCallBack& callBack, std::unique_ptr<CCallBackInfo> record)
{
    if (record)
        for (CCallBackInfo::SPart& part : record->TakeParts())
            DeliverCallBackInfo(part.Callback, std::move(part.Record));
    if (callBack)
        callBack(std::move(record));
}

#pragma once

#include "commands/ChangeNotifier.h"
#include "platform/ViewState.h"

#include <QObject>

#include <vector>

// The snapshots of the panes that the steps of the history carry, in the order the steps were
// announced: where Undo and Redo bring the panes back to.
class CStepViews
{
public:
    explicit CStepViews(CChangeNotifier& notifier)
    {
        QObject::connect(&notifier, &CChangeNotifier::StepRun, &m_receiver,
                         [this](const CHistoryStep& step) {
                             if (step.View)
                                 Restored.push_back(*step.View);
                         });
    }

    std::vector<CViewState> Restored;

private:
    QObject m_receiver;
};

/*
 * Reads the six fields of a view snapshot from the panes, one getter for each field.
 */
#include "shell/ViewStates.h"

#include "platform/ViewState.h"
#include "shell/ShellPanes.h"

std::unique_ptr<CViewState> CaptureViewState(const IShellPanes* panes)
{
    auto state = std::make_unique<CViewState>();
    // Without panes the state goes back as freshly made, and no pane is read.
    if (!panes)
        return state;
    state->Page = panes->GetShownPage();
    state->QuestionId = panes->GetCurrentQuestionId();
    state->ResponseId = panes->GetFocusedModalityId();
    state->BottomValue = panes->GetBottomValue();
    state->WaveId = panes->GetSelectedWaveId();
    state->VolumeId = panes->GetSelectedVolumeId();
    return state;
}

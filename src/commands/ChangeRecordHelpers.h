#pragma once

#include "commands/CallBackInfo.h"
#include "model/Value.h"

// The small steps the change records take to name their scope and their focus, shared by the
// records of every command family.
//
// A step that makes or breaks a matching shows the item it concerns selected; the edits of a
// matched pair are highlighted where the user made them, most when they are done, some (a
// question removed, its property changed) when they are redone. A step that adds, removes or
// unreconciles a wave or a volume selects it in the campaign tree, or what holds it once it is
// gone; a reconciliation shows the wave's page; a change of a property shows, once undone or
// redone, the item it changed in the property pane, where the user made it; a removal of a
// question or a response undone selects the item it brings back.

namespace pelko_wave {
class CModality;
class CQuestion;
} // namespace pelko_wave

// Scope ------------------------------------------------------------------------------------------

void AddQuestion(CChangeScope& scope, const pelko_wave::CQuestion* question);
// A response counts for its question too: the question's rows show its responses.
void AddResponse(CChangeScope& scope, const pelko_wave::CModality* response);
// A volume made or removed changes its wave's list of volumes and every matching the wave's
// volumes inherit.
void AddVolumeOfWave(CChangeScope& scope, int volumeId, int waveId);
void AddWave(CChangeScope& scope, int waveId);

// Focus ------------------------------------------------------------------------------------------

// The question on its row in the volume (-1: its first row); a record made without one leaves
// the selection as it is.
void FocusQuestion(CChangeFocus& focus, const pelko_wave::CQuestion* question, int volumeId);
void FocusResponse(CChangeFocus& focus, const pelko_wave::CModality* response);
// The campaign tree's item: a wave or volume of id -1 (a record made without one) leaves the
// selection as it is.
void FocusTreeItem(CChangeFocus& focus, CChangeFocus::SItem::EKind kind, int id = -1);
// A property changed in the property pane: done, the pane shows it already; undone or redone,
// the pane shows its item again.
void FocusProperties(CChangeFocus& focus, EStepPhase phase, CChangeFocus::SItem::EKind kind,
                     int id = -1);
// The page of the wave; a record made without a wave leaves the selection as it is.
void FocusPage(CChangeFocus& focus, CChangeFocus::EPage page, int waveId);
// Whether the step of a change of an item's removal flag, in the phase, brings the item back:
// the flag the step leaves is clear and the other one set (a removal undone).
bool BringsBack(const CValue& newValue, const CValue& oldValue, EStepPhase phase);

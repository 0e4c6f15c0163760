// shared/UpdateRepair.cpp -- the start-up repair of an interrupted update
//
// Which way: forward while every new file is complete (phase "replacing"), so the least is
// redone; back when the staging had not finished, when a roll-back had begun, or when forward
// would have to replace the very program that repairs (its running file cannot be renamed over:
// it would go aside and stay there until the next start). A forward that fails turns into a
// roll-back (TInstallationUpdate::RollBack records it first). A record naming a path that
// leads out of the installation, by its text or through a link, is not acted on at all.
#include "UpdateRepair.h"

#include <windows.h>

#include "shared/InstallationLock.h"
#include "shared/InstallationUpdate.h"
#include "shared/OwnProgram.h"

const char RefusedRecordText[] =
    "An unfinished update names files outside the program folder, or reached through a folder link. "
    "Nothing was changed, and its record ~sxupdate.rec was left in the program folder.";
const char RefusedRecordCaption[] = "Interrupted update";

TRepairOutcome RepairInterruptedUpdate(const std::string& folder) { return RepairInterruptedUpdate(folder, OwnProgramPath()); }

TRepairOutcome RepairInterruptedUpdate(const std::string& folder, const std::string& ownProgram) {
    TRepairOutcome outcome;
    TUpdateRecord record;
    // Most starts find nothing: one look, no lock.
    if (ReadUpdateRecord(folder, record) == TUpdateRecordState::None) return outcome;
    TInstallationLock lock(folder);
    if (!lock.Owned()) return outcome;
    // Read again under the lock: the update that held it may have moved on, or finished.
    const TUpdateRecordState state = ReadUpdateRecord(folder, record);
    if (state == TUpdateRecordState::None) return outcome;
    outcome.Found = true;
    if (state == TUpdateRecordState::Damaged) {
        RemoveUpdateRecord(folder);
        return outcome;
    }
    TInstallationUpdate update(folder, record);
    if (!update.StaysInside()) {
        outcome.Whole = false;
        outcome.Refused = true;
        return outcome;
    }
    outcome.StartMainProgram = record.MainProgramStopped;
    bool back = record.Phase != TUpdatePhase::Replacing || update.IsPending(ownProgram);
    if (!back && !update.RollForward()) back = true;
    outcome.Whole = !back || update.RollBack();
    if (outcome.Whole) update.CleanUp(back);
    return outcome;
}

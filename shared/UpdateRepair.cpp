// shared/UpdateRepair.cpp -- the start-up repair of an interrupted update
//
// Which way: forward while every new file is complete (phase "replacing"), so the least is
// redone; back when the staging had not finished, when a roll-back had begun, or when forward
// would have to replace the very program that repairs (its running file cannot be renamed over:
// it would go aside and stay there until the next start). A forward that fails turns into a
// roll-back, recorded first, since a roll-back that ends early must not be resumed forward.
#include "UpdateRepair.h"

#include <windows.h>

#include "shared/InstallationLock.h"
#include "shared/InstallationUpdate.h"
#include "shared/OwnProgram.h"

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
    outcome.StartMainProgram = record.MainProgramStopped;
    TInstallationUpdate update(folder, record);
    bool back = record.Phase != TUpdatePhase::Replacing || update.IsPending(ownProgram);
    if (!back && !update.RollForward()) back = true;
    if (back && record.Phase == TUpdatePhase::Replacing) {
        update.Record().Phase = TUpdatePhase::RollingBack;
        if (!update.Save()) {
            outcome.Whole = false;
            return outcome;
        }
    }
    outcome.Whole = !back || update.RollBack();
    if (outcome.Whole) update.CleanUp(back);
    return outcome;
}

// shared/UpdateRepair.h -- RepairInterruptedUpdate: an update that ended early, finished or undone
//
// Both programs call it first thing at every start, before anything else of the installation
// is used (the main program binds Varnel2.dll only afterwards): the installation is then whole
// old or whole new, and nothing the update made is left in any of its folders.
#pragma once
#include <string>

struct TRepairOutcome {
    bool Found = false;              // a record of an unfinished update was there
    bool Whole = true;               // the installation is whole old or whole new again
    bool StartMainProgram = false;   // the update had stopped the main program
    bool Refused = false;            // the record names a path out of the installation: left alone
};

// What a program tells the user when the repair refused a record (RefusedRecordText), with
// its caption: the record stays, nothing was changed, and the program starts.
extern const char RefusedRecordText[];
extern const char RefusedRecordCaption[];

// Finishes the update the folder's record describes when every new file is ready and the
// calling program's own file is not among those still waiting, else puts the old version
// back; then removes the staging folder and the record. A live update (its lock held) is left
// alone. A record that cannot be read (damaged, or larger than any update writes) is removed:
// nothing it says can be trusted. A record that names a path leading out of the folder, by its
// text or through a link (shared/InstallationPath.h), is left alone, untouched, and Refused.
// ownProgram: the running program's file, which forward must not have to replace.
TRepairOutcome RepairInterruptedUpdate(const std::string& folder, const std::string& ownProgram);
TRepairOutcome RepairInterruptedUpdate(const std::string& folder);   // for the running program

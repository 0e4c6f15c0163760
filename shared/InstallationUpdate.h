// shared/InstallationUpdate.h -- TInstallationUpdate: an installation's files moved to the new
// version or back to the old one, as its update record describes them
//
// One body of code for the updater, which puts an archive in place, and for the start of
// either program, which finishes or undoes an update that ended early (UpdateRepair.h). Every
// step can be repeated from whatever state a crash left: each item tells by its files where it
// stands (the decoded copy still waiting, or gone into place).
//
// Every name of the installation is there at every moment: a new file goes in with one
// rename over the old one, whose content a hard link (or a copy) in the staging folder keeps.
// Only a file in use (a running program, a loaded library) cannot be renamed over: it is
// renamed aside into the staging folder first, and the record tells the next start where.
#pragma once
#include <string>

#include "shared/UpdateRecord.h"

class TInstallationUpdate {
public:
    TInstallationUpdate(const std::string& folder, TUpdateRecord record);

    const std::string& Folder() const noexcept { return FFolder; }
    TUpdateRecord& Record() noexcept { return FRecord; }
    const TUpdateRecord& Record() const noexcept { return FRecord; }
    bool Save() const { return WriteUpdateRecord(FFolder, FRecord); }   // through to disk

    // Every item's new file in place, in the record's order. False: one could not go in; those
    // before it are new, and RollBack puts all back.
    bool RollForward();
    // Every item as before the update, in reverse order. A record of phase "replacing" is first
    // saved as "rolling-back": a roll-back that ends early must be resumed as one, never
    // forward. False: that record could not be saved (nothing moved), or an item could not be
    // put back (the others are); either way the record must stay for another try.
    bool RollBack();
    // True when no path the record names, nor any the update keeps old files under, leads out
    // of the folder by its text or through a link (shared/InstallationPath.h). Each step below
    // checks its own item's paths again before it renames or deletes.
    bool StaysInside() const;
    // True when the new file of the program at exePath still waits to go in.
    bool IsPending(const std::string& exePath) const;
    // Removes the staging folder and, after a roll-back, the folders the update made (those left
    // empty); then the record. False: a file in use stays, and the record with it, so the next
    // start removes it.
    bool CleanUp(bool rolledBack);

private:
    bool ItemStaysInside(size_t index) const;
    bool Forward(size_t index);
    bool Backward(size_t index);
    std::string Path(const std::string& relative) const { return FFolder + relative; }
    std::string StagingName(const std::string& inside) const { return FRecord.StagingFolder + "\\" + inside; }
    std::string OldCopy(size_t index) const { return Path(OldCopyName(index)); }
    std::string OldAside(size_t index) const { return Path(OldAsideName(index)); }
    std::string NewAside(size_t index) const { return Path(NewAsideName(index)); }
    // Relative to the folder:
    std::string OldCopyName(size_t index) const;    // the old file's hard link
    std::string OldAsideName(size_t index) const;   // the old file, renamed aside because it was in use
    std::string NewAsideName(size_t index) const;   // the new file, renamed aside on the way back

    std::string FFolder;                          // with a trailing "\"
    TUpdateRecord FRecord;
};

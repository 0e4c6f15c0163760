// updater/ArchiveInstaller.h -- TArchiveInstaller: the opened update archive put over the
// installation as a whole or not at all, and safely so should the updater die on the way
//
// Order: the update record (shared/UpdateRecord.h) is on the disk before anything changes; the
// main program is stopped; every item is decoded into a staging folder of the installation
// (the folders items need are made as the engine goes, and the record lists them before); the
// names are checked; the record lists every item; each new file goes in with one rename, the
// old one kept in the staging folder. A failure puts every old file back. Finish clears the
// staging folder and the record once the main program runs again.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TInstallationLock;
class TInstallationUpdate;
class TZipComponent;

class TArchiveInstaller {
public:
    // ownFiles: names in folder the updater itself writes, which no item may take.
    TArchiveInstaller(TZipComponent& zip, const std::string& folder, std::vector<std::string> ownFiles);
    ~TArchiveInstaller();
    TArchiveInstaller(const TArchiveInstaller&) = delete;
    TArchiveInstaller& operator=(const TArchiveInstaller&) = delete;

    // True: every decoded item is in place. False: every file is as it was (also when another
    // update works on the folder). stopMainProgram runs once the record is down.
    bool Install(const std::function<void()>& stopMainProgram);
    // Puts back whatever an Install that an exception left midway had changed.
    void Abandon();
    // The staging folder and the record removed (a file still in use stays for the next start).
    void Finish();

private:
    bool Undo();

    TZipComponent& FZip;
    std::string FFolder;
    std::vector<std::string> FOwnFiles;
    std::unique_ptr<TInstallationLock> FLock;
    std::unique_ptr<TInstallationUpdate> FUpdate;   // from the first record on
    bool FRolledBack = false;
    bool FWhole = true;                             // false: a roll-back did not end
};

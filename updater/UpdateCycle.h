// updater/UpdateCycle.h -- TUpdateCycle: the updater's whole run, from the update list to the
// restarted main program, behind TUpdaterUi
//
// States, each left by the download event that ends it:
//   Ready -> CheckingList       (Start: "updatelist.txt" downloaded)
//         -> DownloadingArchive (the numbers say an update is due: "update.zip" downloaded)
//         -> Installing         (archive checked, user told, installed, main program restarted)
//         -> Ended              (every way ends here, with one last message)
// Events arriving in a state that does not expect them (a second activation, a stray
// download event) do nothing. The window (Tmain) forwards its download events here.
#pragma once
#include <memory>
#include <string>

#include "desktop/Object.h"

class THttpFetch;
class TZipComponent;
class TArchiveInstaller;
class TUpdaterUi;

enum class TUpdateState { Ready, CheckingList, DownloadingArchive, Installing, Ended };

class TUpdateCycle : public TObject {
public:
    // folder: the installation, with the downloads and the main program; userKey: as Varnel2 gives it.
    TUpdateCycle(TUpdaterUi& ui, THttpFetch& list, THttpFetch& archive, TZipComponent& zip, const std::string& folder,
                 const std::string& userKey);
    ~TUpdateCycle() override;

    TUpdateState State() const noexcept { return FState; }
    void Start();                           // the first call only

    // The download events, in the shapes THttpFetch fires them.
    void ListFailed(TObject* sender);
    void ListDownloaded(TObject* sender, const std::string& fileName, int fileSize);
    void ArchiveProgress(TObject* sender, int totalSize, int readed);
    void ArchiveFailed(TObject* sender);
    void ArchiveDownloaded(TObject* sender, const std::string& fileName, int fileSize);

private:
    void Install();
    bool OpenCheckedArchive();             // false: no complete directory or no item; closed again
    std::string SettingsFile() const;      // "" when the Personal folder is unknown
    void End(const std::string& text);
    // The one ending of an install, whole or cut short by an exception, and of any step: the
    // archive closed, the main program started again (startMainProgram, or once it was
    // stopped), then the staging folder and the record removed. True: the main program runs
    // (or was not to be started).
    bool EndInstall(bool startMainProgram);
    // Runs one step; an exception is told and ends the cycle, the installation put back and
    // the main program started again once it was stopped: never a window left open.
    template <class TStep>
    void Guarded(TStep step);

    TUpdaterUi& FUi;
    THttpFetch& FList;
    THttpFetch& FArchive;
    TZipComponent& FZip;
    std::string FFolder;                   // with a trailing "\"
    std::string FUserKey;
    TUpdateState FState = TUpdateState::Ready;
    bool FMainProgramStopped = false;      // from the stop until the main program is started again
    std::unique_ptr<TArchiveInstaller> FInstaller;
};

// The updater's own files in its folder, besides the update record: the two downloads' partial
// bodies. At its start the updater removes what an early end left of them.
void RemoveDownloadLeftovers(const std::string& folder);

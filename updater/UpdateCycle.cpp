// updater/UpdateCycle.cpp -- the update cycle, each step in the handler of the event that ends the one before
//
//   Start              -> "updatelist.txt" downloaded
//   ListDownloaded     -> numbers compared; when due, "update.zip" downloaded
//   ArchiveDownloaded  -> archive opened and checked while the main program still runs, then
//                         the user told, the archive installed (TArchiveInstaller: record,
//                         main program stopped, items staged and put in place, or none), the
//                         main program started again and watched until it runs, the staging
//                         folder and the record removed.
// A downloaded error page or a damaged archive is found before anything is stopped. From the
// moment the main program is stopped, every way out starts it again before the end; the
// record is removed only after that start, so an updater killed in between leaves the next
// start of either program to restart it.
#include "updater/UpdateCycle.h"

#include <windows.h>

#include <exception>

#include "desktop/SysUtils.h"
#include "process/Kill.h"
#include "shared/HttpFetch.h"
#include "shared/PersonalFolder.h"
#include "shared/UserFiles.h"
#include "updater/ArchiveInstaller.h"
#include "updater/MainProgram.h"
#include "updater/UpdateNumbers.h"
#include "updater/UpdaterUi.h"
#include "updater/ZipComponent.h"

namespace {

constexpr char UpdateListName[] = "updatelist.txt";
constexpr char ArchiveName[] = "update.zip";

constexpr char ListFailedText[] = "Couldn't download the update list.";
constexpr char RemoteUnknownText[] = "Couldn't determine the remote file version.";
constexpr char LocalUnknownText[] = "Couldn't determine the local file version.";
constexpr char UpToDateText[] = "There are no updates available.";
constexpr char ArchiveFailedText[] = "Couldn't download the remote file.";
constexpr char AboutToReplaceText[] = "Local File is about to be replaced.";
constexpr char BadArchiveText[] = "Server error or remote file not found. Please try again later.";
constexpr char CompleteText[] = "Update complete.";
constexpr char IncompleteText[] =
    "The update did not complete: every file was left as it was. Please try again later.";
constexpr char NotStartedText[] = "The update is installed, but Sentinox could not be started.";
constexpr char UnknownFailureText[] = "The update failed.";

// Read and write, compatibility sharing: the file mode the archive is opened with.
constexpr uint16_t ArchiveOpenMode = fmOpenReadWrite;

// CloseArchive never raises: safe to run while an exception leaves the extraction.
struct TArchiveCloser {
    TZipComponent& Zip;
    ~TArchiveCloser() { Zip.CloseArchive(); }
};

std::vector<std::string> DownloadNames() { return {UpdateListName, ArchiveName}; }

} // namespace

TUpdateCycle::TUpdateCycle(TUpdaterUi& ui, THttpFetch& list, THttpFetch& archive, TZipComponent& zip,
                           const std::string& folder, const std::string& userKey)
    : FUi(ui), FList(list), FArchive(archive), FZip(zip), FFolder(IncludeTrailingBackslash(folder)), FUserKey(userKey) {
    FZip.SetQuestions(&FUi.ArchiveQuestions());
}

TUpdateCycle::~TUpdateCycle() { FZip.SetQuestions(nullptr); }

void TUpdateCycle::Start() {
    if (FState != TUpdateState::Ready) return;
    FState = TUpdateState::CheckingList;
    Guarded([&] {
        FList.SetFileName(FFolder + UpdateListName);
        FList.StartDownload();
    });
}

void TUpdateCycle::ListFailed(TObject*) {
    if (FState == TUpdateState::CheckingList) Guarded([&] { End(ListFailedText); });
}

void TUpdateCycle::ListDownloaded(TObject*, const std::string&, int) {
    if (FState != TUpdateState::CheckingList) return;
    Guarded([&] {
        const int remote = ReadRemoteUpdateNumber(FList.FileName());
        // The settings file is read only once the list gave a usable number.
        const std::string settings = remote < 0 ? std::string() : SettingsFile();
        const int local = settings.empty() ? -1 : ReadLocalUpdateNumber(settings);
        switch (CompareUpdateNumbers(remote, local)) {
        case TUpdateVerdict::RemoteUnknown: End(RemoteUnknownText); return;
        case TUpdateVerdict::LocalUnknown: End(LocalUnknownText); return;
        case TUpdateVerdict::UpToDate: End(UpToDateText); return;
        case TUpdateVerdict::Due: break;
        }
        FState = TUpdateState::DownloadingArchive;
        FUi.ShowStep(TUpdateStep::Download);
        FArchive.SetFileName(FFolder + ArchiveName);
        FArchive.StartDownload();
    });
}

void TUpdateCycle::ArchiveProgress(TObject*, int totalSize, int readed) {
    if (FState == TUpdateState::DownloadingArchive) FUi.ShowProgress(totalSize, readed);
}

void TUpdateCycle::ArchiveFailed(TObject*) {
    if (FState == TUpdateState::DownloadingArchive) Guarded([&] { End(ArchiveFailedText); });
}

void TUpdateCycle::ArchiveDownloaded(TObject*, const std::string&, int) {
    if (FState != TUpdateState::DownloadingArchive) return;
    FState = TUpdateState::Installing;
    Guarded([&] { Install(); });
}

void TUpdateCycle::Install() {
    if (!OpenCheckedArchive()) {
        End(BadArchiveText);
        return;
    }
    TArchiveCloser closer{FZip};
    FUi.Tell(AboutToReplaceText);
    std::vector<std::string> ownFiles;
    for (const std::string& name : DownloadNames()) ownFiles.push_back(DownloadPartName(name));
    FInstaller = std::make_unique<TArchiveInstaller>(FZip, FFolder, ownFiles);
    const bool complete = FInstaller->Install([&] {
        FMainProgramStopped = true;
        // Kill waits (bounded) for the processes to be gone: a running program's file cannot be replaced.
        Kill(MainProgramName, KillWaitMs);
        FUi.ShowStep(TUpdateStep::Replace);
    });
    FUi.ShowStep(TUpdateStep::Restart);
    const bool started = EndInstall(true);
    FUi.ShowStep(TUpdateStep::Finish);
    End(!complete ? IncompleteText : started ? CompleteText : NotStartedText);
}

bool TUpdateCycle::OpenCheckedArchive() {
    FZip.CloseArchive();
    FZip.SetFileName(FFolder + ArchiveName);
    try {
        FZip.OpenArchive(ArchiveOpenMode);
        // A directory rebuilt from local headers means the file lost its end: items may be missing.
        if (FZip.Size() > 0 && FZip.ItemCount() > 0 && !FZip.DirectoryRepaired()) return true;
    } catch (const std::exception&) {
        // A saved error page: nothing that reads as an archive.
    }
    FZip.CloseArchive();
    return false;
}

std::string TUpdateCycle::SettingsFile() const {
    // The main program's own lookup: both programs must reach the same file.
    const std::string personal = PersonalFolder();
    return personal.empty() ? std::string() : UserFileName(personal, FUserKey, TUserFile::Settings);
}

void TUpdateCycle::End(const std::string& text) {
    FState = TUpdateState::Ended;
    FUi.Tell(text);
    FUi.CycleEnded();
}

template <class TStep>
void TUpdateCycle::Guarded(TStep step) {
    try {
        step();
        return;
    } catch (const std::exception& error) {
        FUi.Tell(error.what());
    } catch (...) {
        FUi.Tell(UnknownFailureText);
    }
    FState = TUpdateState::Ended;
    if (FInstaller) FInstaller->Abandon();
    EndInstall(false);
    if (FInstaller) FUi.Tell(IncompleteText);
    FUi.CycleEnded();
}

bool TUpdateCycle::EndInstall(bool startMainProgram) {
    FZip.CloseArchive();
    bool started = true;
    if (startMainProgram || FMainProgramStopped) {
        FMainProgramStopped = false;
        started = StartMainProgram(FFolder);
    }
    // Only after that start: an updater killed before it leaves the record, and with it the
    // restart, to the next start of either program.
    if (FInstaller) FInstaller->Finish();
    return started;
}

void RemoveDownloadLeftovers(const std::string& folder) {
    for (const std::string& name : DownloadNames())
        DeleteFileA(DownloadPartName(IncludeTrailingBackslash(folder) + name).c_str());
}

// updater/ArchiveInstaller.cpp -- one update archive over the installation, crash-safe
#include "updater/ArchiveInstaller.h"

#include <windows.h>

#include "desktop/SysUtils.h"
#include "process/Kill.h"
#include "shared/InstallationLock.h"
#include "shared/InstallationUpdate.h"
#include "updater/MainProgram.h"
#include "updater/StagedTargets.h"
#include "updater/ZipComponent.h"

namespace {

constexpr char AllItemsMask[] = "*.*";

// The path below folder; the caller checked it lies there.
std::string Below(const std::string& folder, const std::string& path) { return path.substr(folder.size()); }

std::vector<TUpdateRecordItem> RecordItems(const std::vector<TZpStagedItem>& staged, const std::string& folder) {
    std::vector<TUpdateRecordItem> items;
    for (const TZpStagedItem& s : staged) {
        TUpdateRecordItem item;
        item.Target = Below(folder, s.Target);
        item.NewCopy = Below(folder, s.TempPath);
        const DWORD old = GetFileAttributesA(s.Target.c_str());
        item.Existed = old != INVALID_FILE_ATTRIBUTES;
        item.OldAttributes = item.Existed ? old : 0;
        item.NewAttributes = s.Attributes;
        items.push_back(item);
    }
    return items;
}

bool AllBelow(const std::vector<TZpStagedItem>& staged, const std::string& folder) {
    for (const TZpStagedItem& s : staged)
        if (s.TempPath.compare(0, folder.size(), folder) != 0 || s.Target.compare(0, folder.size(), folder) != 0) return false;
    return true;
}

} // namespace

TArchiveInstaller::TArchiveInstaller(TZipComponent& zip, const std::string& folder, std::vector<std::string> ownFiles)
    : FZip(zip), FFolder(IncludeTrailingBackslash(folder)), FOwnFiles(std::move(ownFiles)) {
    FOwnFiles.push_back(UpdateRecordName);
    FOwnFiles.push_back(UpdateRecordDraftName);
}

TArchiveInstaller::~TArchiveInstaller() = default;

bool TArchiveInstaller::Install(const std::function<void()>& stopMainProgram) {
    FLock = std::make_unique<TInstallationLock>(FFolder);
    if (!FLock->Owned()) return false;
    const std::vector<std::string> names = FZip.ItemNames();
    TUpdateRecord record;
    record.MainProgramStopped = IsProgramRunning(MainProgramName);
    record.StagingFolder = FreeStagingName(names, FFolder);
    record.CreatedFolders = FoldersToBeMade(names, FFolder);
    if (record.StagingFolder.empty()) return false;
    auto update = std::make_unique<TInstallationUpdate>(FFolder, record);
    // No record on the disk, no change: without it a crash could not be repaired.
    if (!update->Save()) return false;
    FUpdate = std::move(update);
    stopMainProgram();

    const std::string staging = FFolder + record.StagingFolder;
    if (!CreateDirectoryA(staging.c_str(), nullptr)) return Undo();
    FZip.SetBaseDir(FFolder);
    const std::vector<TZpStagedItem> staged = FZip.ExtractStaged(AllItemsMask, ZpAllAttributes, "", staging);
    // All or nothing: one item that did not decode and the installation stays as it is. An
    // existing file the user chose to keep is no failure: it is simply not among the staged.
    if (!FZip.AllItemsProcessed()) return Undo();
    if (!FindTargetClash(staged, FFolder, FOwnFiles).empty() || !AllBelow(staged, FFolder)) return Undo();

    FUpdate->Record().Items = RecordItems(staged, FFolder);
    FUpdate->Record().Phase = TUpdatePhase::Replacing;
    if (!FUpdate->Save()) return Undo();
    return FUpdate->RollForward() || Undo();
}

bool TArchiveInstaller::Undo() {
    FRolledBack = true;
    if (FUpdate->Record().Phase == TUpdatePhase::Replacing) {
        // Recorded first: a roll-back that ends early must be resumed as one, not forward.
        FUpdate->Record().Phase = TUpdatePhase::RollingBack;
        FUpdate->Save();
    }
    FUpdate->RollBack();
    return false;
}

void TArchiveInstaller::Abandon() {
    if (FUpdate && !FRolledBack) Undo();
}

void TArchiveInstaller::Finish() {
    if (FUpdate) FUpdate->CleanUp(FRolledBack);
    FUpdate.reset();
    FLock.reset();
}

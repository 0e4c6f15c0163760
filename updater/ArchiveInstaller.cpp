// updater/ArchiveInstaller.cpp -- one update archive over the installation, crash-safe
#include "updater/ArchiveInstaller.h"

#include <windows.h>

#include "desktop/SysUtils.h"
#include "process/Kill.h"
#include "shared/InstallationLock.h"
#include "shared/InstallationPath.h"
#include "shared/InstallationUpdate.h"
#include "updater/MainProgram.h"
#include "updater/StagedTargets.h"
#include "updater/ZipComponent.h"

namespace {

constexpr char AllItemsMask[] = "*.*";

std::vector<TUpdateRecordItem> RecordItems(const std::vector<TZpStagedItem>& staged, const std::string& folder) {
    std::vector<TUpdateRecordItem> items;
    for (const TZpStagedItem& s : staged) {
        TUpdateRecordItem item;
        item.Target = NameInsideInstallation(folder, s.Target);
        item.NewCopy = NameInsideInstallation(folder, s.TempPath);
        const DWORD old = GetFileAttributesA(s.Target.c_str());
        item.Existed = old != INVALID_FILE_ATTRIBUTES;
        item.OldAttributes = item.Existed ? old : 0;
        item.NewAttributes = s.Attributes;
        items.push_back(item);
    }
    return items;
}

bool AllInside(const std::vector<TZpStagedItem>& staged, const std::string& folder) {
    for (const TZpStagedItem& s : staged)
        if (NameInsideInstallation(folder, s.TempPath).empty() || NameInsideInstallation(folder, s.Target).empty())
            return false;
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
    // The engine makes the folders the items need as it decodes: none may lead out through a link.
    for (const std::string& name : names)
        if (!IsInsideInstallation(FFolder, name)) return Undo();
    FZip.SetBaseDir(FFolder);
    const std::vector<TZpStagedItem> staged = FZip.ExtractStaged(AllItemsMask, ZpAllAttributes, "", staging);
    // All or nothing: one item that did not decode and the installation stays as it is. An
    // existing file the user chose to keep is no failure: it is simply not among the staged.
    if (!FZip.AllItemsProcessed()) return Undo();
    if (!FindTargetClash(staged, FFolder, FOwnFiles).empty() || !AllInside(staged, FFolder)) return Undo();

    FUpdate->Record().Items = RecordItems(staged, FFolder);
    FUpdate->Record().Phase = TUpdatePhase::Replacing;
    if (!FUpdate->Save()) return Undo();
    return FUpdate->RollForward() || Undo();
}

bool TArchiveInstaller::Undo() {
    FRolledBack = true;
    FWhole = FUpdate->RollBack();
    return false;
}

void TArchiveInstaller::Abandon() {
    if (FUpdate && !FRolledBack) Undo();
}

void TArchiveInstaller::Finish() {
    // A roll-back that did not end keeps the old files in the staging folder, and the record
    // that lets the next start finish it.
    if (FUpdate && FWhole) FUpdate->CleanUp(FRolledBack);
    FUpdate.reset();
    FLock.reset();
}

// shared/InstallationUpdate.cpp -- moving an installation's files forward or back, one item at a time
//
// Where an item stands is read off its files, never remembered: the decoded copy (NewCopy)
// exists until the rename that puts it in place, and that rename is atomic. So
//   NewCopy there:  the target holds the old file (or is missing, renamed aside while in use);
//   NewCopy gone:   the target holds the new file, and the old one waits in the staging folder
//                   (its hard link, or its aside name) until it is put back or cleaned up.
// Each step checks before it acts, which is what lets a later start repeat any of them.
#include "InstallationUpdate.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "desktop/SysUtils.h"
#include "shared/FileNameKey.h"
#include "shared/InstallationPath.h"

namespace {

constexpr char OldCopies[] = "old";
constexpr char Aside[] = "aside";

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Each missing folder of the chain, from the top.
void MakeFolders(const std::string& folder) {
    for (size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1))
        CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
}

void MakeParentFolders(const std::string& path) {
    const std::string parent = ExtractFilePath(path);
    if (!parent.empty() && !DirectoryExists(parent)) MakeFolders(parent.substr(0, parent.size() - 1));
}

bool DeleteAnyFile(const std::string& path) {
    // DeleteFileA refuses a read-only file.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileA(path.c_str()) != 0;
}

// False for a file held open without delete sharing: it can be neither renamed over nor renamed
// aside. A running program's file passes (it may be renamed, not replaced).
bool CanBeRenamed(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// The old file's content kept under a second name, while its own name stays in place. A file
// system without hard links (FAT) gets a copy.
bool KeepOldCopy(const std::string& old, const std::string& copy) {
    MakeParentFolders(copy);
    return CreateHardLinkA(copy.c_str(), old.c_str(), nullptr) || CopyFileA(old.c_str(), copy.c_str(), TRUE);
}

// source takes target's name. Windows will not rename over a running program's file or a loaded
// library, but lets it be renamed: such a target goes to aside first, and comes back should the
// second rename fail. The name is missing only between those two renames.
bool Put(const std::string& source, const std::string& target, const std::string& aside) {
    if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (!Exists(target)) return false;
    MakeParentFolders(aside);
    if (Exists(aside) && !DeleteAnyFile(aside)) return false;
    if (!MoveFileExA(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return false;
    if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    MoveFileExA(aside.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    return false;
}

void SetAttributes(const std::string& path, uint32_t attributes) {
    if (attributes) SetFileAttributesA(path.c_str(), attributes);
}

// True when the folder is gone with all it held (or was never there).
bool RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return !Exists(folder) || RemoveDirectoryA(folder.c_str());
    std::vector<std::pair<std::string, DWORD>> entries;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") entries.emplace_back(name, found.dwFileAttributes);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    bool whole = true;
    for (const auto& [name, attributes] : entries) {
        const std::string path = folder + "\\" + name;
        // A link is never gone through, whatever it leads to: at most the link itself goes.
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            whole = ((attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str())) && whole;
        else
            whole = ((attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveTree(path) : DeleteAnyFile(path)) && whole;
    }
    return RemoveDirectoryA(folder.c_str()) || (whole && !Exists(folder));
}

} // namespace

TInstallationUpdate::TInstallationUpdate(const std::string& folder, TUpdateRecord record)
    : FFolder(IncludeTrailingBackslash(folder)), FRecord(std::move(record)) {}

std::string TInstallationUpdate::OldCopyName(size_t index) const {
    return StagingName(std::string(OldCopies) + "\\" + std::to_string(index));
}
std::string TInstallationUpdate::OldAsideName(size_t index) const {
    return StagingName(std::string(Aside) + "\\" + std::to_string(index) + ".old");
}
std::string TInstallationUpdate::NewAsideName(size_t index) const {
    return StagingName(std::string(Aside) + "\\" + std::to_string(index) + ".new");
}

bool TInstallationUpdate::ItemStaysInside(size_t index) const {
    const TUpdateRecordItem& item = FRecord.Items[index];
    for (const std::string& name : {item.Target, item.NewCopy, OldCopyName(index), OldAsideName(index), NewAsideName(index)})
        if (!IsInsideInstallation(FFolder, name)) return false;
    return true;
}

bool TInstallationUpdate::StaysInside() const {
    if (!IsInsideInstallation(FFolder, FRecord.StagingFolder)) return false;
    for (const std::string& folder : FRecord.CreatedFolders)
        if (!IsInsideInstallation(FFolder, folder)) return false;
    for (size_t i = 0; i < FRecord.Items.size(); ++i)
        if (!ItemStaysInside(i)) return false;
    return true;
}

bool TInstallationUpdate::RollForward() {
    for (size_t i = 0; i < FRecord.Items.size(); ++i)
        if (!Forward(i)) return false;
    return true;
}

bool TInstallationUpdate::RollBack() {
    if (FRecord.Phase == TUpdatePhase::Replacing) {
        FRecord.Phase = TUpdatePhase::RollingBack;
        if (!Save()) return false;
    }
    bool whole = true;
    for (size_t i = FRecord.Items.size(); i-- > 0;) whole = Backward(i) && whole;
    return whole;
}

bool TInstallationUpdate::Forward(size_t index) {
    if (!ItemStaysInside(index)) return false;
    const TUpdateRecordItem& item = FRecord.Items[index];
    const std::string target = Path(item.Target);
    const std::string fresh = Path(item.NewCopy);
    if (!Exists(fresh)) return true;
    // Found out before the old content gets a second name, which would be held open as well.
    if (Exists(target) && !CanBeRenamed(target)) return false;
    if (item.Existed && !Exists(OldCopy(index))) {
        const std::string old = Exists(target) ? target : OldAside(index);
        if (Exists(old) && !KeepOldCopy(old, OldCopy(index))) return false;
    }
    MakeParentFolders(target);
    // The rename carries the attributes with the file; a read-only target refuses to be renamed over.
    SetAttributes(fresh, item.NewAttributes);
    if (Exists(target)) SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    return Put(fresh, target, OldAside(index));
}

bool TInstallationUpdate::Backward(size_t index) {
    if (!ItemStaysInside(index)) return false;
    const TUpdateRecordItem& item = FRecord.Items[index];
    const std::string target = Path(item.Target);
    if (Exists(Path(item.NewCopy))) {
        // Never went in; only a target renamed aside while in use may need its name back.
        if (item.Existed && !Exists(target)) {
            const std::string old = Exists(OldAside(index)) ? OldAside(index) : OldCopy(index);
            if (!MoveFileExA(old.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return false;
        }
        if (item.Existed) SetAttributes(target, item.OldAttributes);
        return true;
    }
    if (item.Existed) {
        const std::string old = Exists(OldCopy(index)) ? OldCopy(index) : OldAside(index);
        if (Exists(old)) {
            if (Exists(target)) SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!Put(old, target, NewAside(index))) return false;
        }
        // Neither copy left: the old file went back earlier.
        SetAttributes(target, item.OldAttributes);
        return true;
    }
    if (!Exists(target) || DeleteAnyFile(target)) return true;
    // A new program already running cannot be deleted, but can leave the name.
    MakeParentFolders(NewAside(index));
    if (Exists(NewAside(index))) DeleteAnyFile(NewAside(index));
    return MoveFileExA(target.c_str(), NewAside(index).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool TInstallationUpdate::IsPending(const std::string& exePath) const {
    const std::string key = FileNameKey(exePath);
    for (const TUpdateRecordItem& item : FRecord.Items)
        if (FileNameKey(Path(item.Target)) == key && Exists(Path(item.NewCopy))) return true;
    return false;
}

bool TInstallationUpdate::CleanUp(bool rolledBack) {
    const bool clean =
        IsInsideInstallation(FFolder, FRecord.StagingFolder) && RemoveTree(FFolder + FRecord.StagingFolder);
    // Only a folder left empty goes: whatever else put a file there keeps it.
    if (rolledBack)
        for (size_t i = FRecord.CreatedFolders.size(); i-- > 0;)
            if (IsInsideInstallation(FFolder, FRecord.CreatedFolders[i]))
                RemoveDirectoryA(Path(FRecord.CreatedFolders[i]).c_str());
    return clean && RemoveUpdateRecord(FFolder);
}

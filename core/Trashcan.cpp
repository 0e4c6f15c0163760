// core/Trashcan.cpp -- TTrashcan
#include "core/Trashcan.h"

#include <windows.h>

#include "core/ListFile.h"
#include "desktop/Handle.h"
#include "desktop/IniFile.h"

namespace {

// True once path is gone, or goes when the program that holds it lets go. Wine carries a
// deletion out when the handle DeleteFileA opened is closed and does not report an unlink the
// file system refuses (an immutable file, a folder without write access): DeleteFileA says
// done while the file stays, openable by anyone. Windows shows a file whose deletion waits
// for another handle as missing (ERROR_ACCESS_DENIED); Wine shows it as it was, but as held.
bool DeleteForGood(const std::string& path) {
    if (!DeleteFileA(path.c_str())) return false;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    const THandle alone(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return !alone.IsValid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

TTrashcan::TTrashcan(TIniFile& trashList, std::string folder)
    : FList(trashList), FFolder(IncludeTrailingBackslash(folder)) {}

std::string TTrashcan::StoredPath(const std::string& path) const { return FFolder + FileNamePart(path); }

void TTrashcan::EnsureFolder() const {
    const std::string folder = FFolder.substr(0, FFolder.size() - 1);
    if (DirectoryExists(folder)) return;
    if (!CreateDirectoryA(folder.c_str(), nullptr)) throw Exception("Couldn't create a directory for the trashcan.");
}

bool TTrashcan::Store(const std::string& path) {
    // An empty path names no program; as a copy source it would only fail by the platform's grace.
    if (path.empty()) return false;
    EnsureFolder();
    // The first free slot, without the presence test of an add: a path may come back.
    const int slot = listfile::FirstFreeSlot(FList);
    if (slot < 0) return false;

    const std::string stored = StoredPath(path);
    // bFailIfExists: a stored file of the same bare name belongs to another entry.
    if (!CopyFileA(path.c_str(), stored.c_str(), TRUE)) return false;
    try {
        listfile::WriteSlot(FList, slot, path);
    } catch (const EIniFileError&) {
        DeleteFileA(stored.c_str());
        throw;
    }
    if (DeleteForGood(path)) return true;
    // The original stays (in use, read-only, immutable, ...): take the copy back so nothing is
    // half moved. Should even that fail, the entry stays, paired with its stored file.
    if (DeleteFileA(stored.c_str())) listfile::ClearSlot(FList, slot);
    return false;
}

bool TTrashcan::Restore(const std::string& path) {
    const std::string stored = StoredPath(path);
    if (!CopyFileA(stored.c_str(), path.c_str(), TRUE)) return false;
    // The entry goes before the stored copy: a list that refuses leaves the file stored and
    // listed, with nothing outside, and one that takes it could only lose a line.
    bool listed = false;
    try {
        listed = listfile::Remove(FList, path);
    } catch (const EIniFileError&) {
        DeleteFileA(path.c_str());
        throw;
    }
    if (DeleteForGood(stored)) return true;
    // Two copies would leave a file both outside and stored, unlisted: the restored one goes,
    // the entry comes back.
    DeleteFileA(path.c_str());
    if (listed) listfile::Add(FList, path);
    return false;
}

bool TTrashcan::Erase(const std::string& path) {
    const std::string stored = StoredPath(path);
    // No stored file: nothing to erase, and the entry stays where it is.
    if (GetFileAttributesA(stored.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    const bool listed = listfile::Remove(FList, path);
    if (DeleteForGood(stored)) return true;
    if (listed) listfile::Add(FList, path);
    return false;
}

std::vector<std::string> TTrashcan::Entries() const { return listfile::Entries(FList); }

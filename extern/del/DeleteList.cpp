// extern/del/DeleteList.cpp -- TDeleteList: read the list slot by slot, delete, keep what could not go
#include "DeleteList.h"

#include "Varnel2/Varnel2.h"
#include "desktop/FileReplacement.h"
#include "desktop/IniFile.h"
#include "desktop/IniText.h"
#include "desktop/Wow64RedirectionOff.h"
#include "shared/PersonalFolder.h"
#include "shared/UserFiles.h"

#include <windows.h>

namespace {

constexpr char ListSection[] = "list";
constexpr char FreeSlot[] = "defval";
constexpr int SlotCount = 201;  // keys "0" to "200"

}  // namespace

std::string TDeleteList::FileNameForCurrentUser() {
    const char* userName = UserName();
    if (userName == nullptr || userName[0] == '\0') return {};
    std::string personal = PersonalFolder();
    if (personal.empty()) return {};
    return UserFileName(personal, userName, TUserFile::DeleteList);
}

std::vector<std::string> TDeleteList::ReadPaths() const {
    std::vector<std::string> paths;
    for (int slot = 0; slot < SlotCount; ++slot) {
        char value[MAX_PATH * 4] = {};
        GetPrivateProfileStringA(ListSection, std::to_string(slot).c_str(), FreeSlot, value, sizeof value,
                                 FFileName.c_str());
        if (lstrcmpA(value, FreeSlot) != 0 && value[0] != '\0') paths.emplace_back(value);
    }
    return paths;
}

std::vector<TDeleteList::TKeptPath> TDeleteList::DeleteAll() {
    // A rewrite cut short left its scratch file; the list itself is whole.
    RemoveLeftoverScratch(FFileName);
    std::vector<TKeptPath> kept;
    for (const std::string& path : ReadPaths()) {
        // Kept rather than dropped: the user sees it on the Tools page and can take it off.
        if (!IsAbsolutePath(path))
            kept.push_back({path, "not an absolute path"});
        else if (const char* reason = DeleteListedFile(path))
            kept.push_back({path, reason});
    }
    std::vector<std::string> paths;
    for (const TKeptPath& entry : kept) paths.push_back(entry.Path);
    Rewrite(paths);
    return kept;
}

// One write through the main program's own writer: the list is the old one or the new one,
// whenever the run ends.
void TDeleteList::Rewrite(const std::vector<std::string>& kept) const {
    TIniFile(FFileName).Edit([&](TIniText& text) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (slot < static_cast<int>(kept.size()))
                text.SetValue(ListSection, std::to_string(slot), kept[slot]);
            else
                text.DeleteKey(ListSection, std::to_string(slot));
        }
    });
}

bool IsAbsolutePath(const std::string& path) {
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && isSeparator(path[2])) return true;
    if (path.size() < 2 || !isSeparator(path[0]) || !isSeparator(path[1])) return false;
    const size_t serverEnd = path.find_first_of("\\/", 2);
    if (serverEnd == std::string::npos || serverEnd == 2) return false;
    const size_t shareStart = serverEnd + 1;
    return shareStart < path.size() && !isSeparator(path[shareStart]);
}

const char* DeleteListedFile(const std::string& path) {
    // As the machine names it: on 64-bit Windows, System32 is the real one, not SysWOW64.
    const TWow64RedirectionOff nativePaths;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "not found" : "could not be deleted";
    }
    // Folders are not ours to remove: the list names program files.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder";
    // DeleteFile refuses read-only files; give the attribute back if deleting still fails.
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileA(path.c_str())) return nullptr;
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), attributes);
    return "could not be deleted";
}

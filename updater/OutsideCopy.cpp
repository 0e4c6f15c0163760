// updater/OutsideCopy.cpp -- the updater's copy under %TEMP%, started and later removed
#include "updater/OutsideCopy.h"

#include <windows.h>

#include <vector>

#include "desktop/Handle.h"
#include "desktop/SysUtils.h"
#include "shared/OwnProgram.h"

namespace {

constexpr char InstallationSwitchText[] = "/installation";
// Folders "sxupdate.<process id>" under %TEMP%; the copy keeps the name update.exe.
constexpr char CopyFolderPrefix[] = "sxupdate.";
constexpr char CopyName[] = "update.exe";

std::string TempFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(MAX_PATH, path);
    return length > 0 && length < MAX_PATH ? IncludeTrailingBackslash(path) : std::string();
}

bool RemoveCopyFolder(const std::string& folder) {
    const std::string copy = folder + CopyName;
    SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A copy still running cannot be deleted: its folder stays for a later start.
    if (GetFileAttributesA(copy.c_str()) != INVALID_FILE_ATTRIBUTES && !DeleteFileA(copy.c_str())) return false;
    return RemoveDirectoryA(folder.c_str()) != 0;
}

} // namespace

bool InstallationSwitch(const std::string& commandLine, std::string& folderOut) {
    const size_t at = commandLine.find(InstallationSwitchText);
    if (at == std::string::npos) return false;
    std::string rest = Trim(commandLine.substr(at + sizeof(InstallationSwitchText) - 1));
    if (!rest.empty() && rest.front() == '"') {
        const size_t close = rest.find('"', 1);
        rest = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    if (rest.empty()) return false;
    folderOut = IncludeTrailingBackslash(rest);
    return true;
}

bool StartOutsideCopy(const std::string& installationFolder) {
    const std::string temp = TempFolder();
    const std::string self = OwnProgramPath();
    if (temp.empty() || self.empty()) return false;
    const std::string folder = temp + CopyFolderPrefix + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string copy = folder + CopyName;
    if (!CopyFileA(self.c_str(), copy.c_str(), FALSE)) {
        RemoveCopyFolder(folder);
        return false;
    }
    // The installation folder as given, without its trailing "\": "\"" would escape the quote.
    std::string given = installationFolder;
    if (given.size() > 3 && given.back() == '\\') given.pop_back();
    std::string commandLine = "\"" + copy + "\" " + InstallationSwitchText + " \"" + given + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // Started in its own folder: not even a current directory of it is in the installation.
    if (!CreateProcessA(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        RemoveCopyFolder(folder);
        return false;
    }
    // This process was allowed to come to the foreground (the user or the main program started
    // it); its window is the copy's now.
    AllowSetForegroundWindow(process.dwProcessId);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void RemoveEndedCopies() {
    const std::string temp = TempFolder();
    if (temp.empty()) return;
    const std::string own = ExtractFilePath(OwnProgramPath());
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((temp + CopyFolderPrefix + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> folders;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back(temp + found.cFileName + "\\");
    } while (FindNextFileA(find, &found));
    FindClose(find);
    for (const std::string& folder : folders)
        if (!SameTextAscii(folder, own)) RemoveCopyFolder(folder);
}

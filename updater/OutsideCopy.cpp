// updater/OutsideCopy.cpp -- the updater's copy in a new folder of its own, started and later removed
#include "updater/OutsideCopy.h"

#include <windows.h>

#include <vector>

#include "desktop/SysUtils.h"
#include "shared/InstallationPath.h"
#include "shared/OwnProgram.h"
#include "updater/ProgramStart.h"

namespace {

constexpr char InstallationSwitchText[] = "/installation";
// Folders "<pid>.<n>" in the installation's "~sxcopy"; the copy keeps the name update.exe.
constexpr char CopyName[] = "update.exe";
constexpr int MaxCopyNumber = 99;

bool RemoveCopyFolder(const std::string& folder) {
    const std::string copy = folder + CopyName;
    SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A copy still running cannot be deleted: its folder stays for a later start.
    if (GetFileAttributesA(copy.c_str()) != INVALID_FILE_ATTRIBUTES && !DeleteFileA(copy.c_str())) return false;
    return RemoveDirectoryA(folder.c_str()) != 0;
}

// A folder made now, by this call, that no one else had a hand in: an existing folder, whoever
// made it and whatever it holds, is never taken. "" when none could be made.
std::string NewCopyFolder(const std::string& installationFolder) {
    const std::string base = IncludeTrailingBackslash(installationFolder);
    if (!IsInsideInstallation(base, CopyFolderName)) return std::string();
    CreateDirectoryA((base + CopyFolderName).c_str(), nullptr);
    const std::string prefix = std::string(CopyFolderName) + "\\" + std::to_string(GetCurrentProcessId()) + ".";
    for (int n = 0; n <= MaxCopyNumber; ++n) {
        const std::string name = prefix + std::to_string(n);
        if (!IsInsideInstallation(base, name)) return std::string();
        if (CreateDirectoryA((base + name).c_str(), nullptr)) return base + name + "\\";
        if (GetLastError() != ERROR_ALREADY_EXISTS) return std::string();
    }
    return std::string();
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
    const std::string self = OwnProgramPath();
    if (self.empty()) return false;
    const std::string folder = NewCopyFolder(installationFolder);
    if (folder.empty()) return false;
    const std::string copy = folder + CopyName;
    if (!CopyFileA(self.c_str(), copy.c_str(), TRUE)) {
        RemoveCopyFolder(folder);
        return false;
    }
    // The installation folder as given, without its trailing "\": "\"" would escape the quote.
    std::string given = installationFolder;
    if (given.size() > 3 && given.back() == '\\') given.pop_back();
    const std::string arguments = std::string(InstallationSwitchText) + " \"" + given + "\"";
    // Started in its own folder: its current directory holds nothing the update replaces. It
    // may come to the foreground as this process may (the user or the main program started it).
    if (!StartProgram(copy, arguments, folder, [](DWORD id) { AllowSetForegroundWindow(id); })) {
        RemoveCopyFolder(folder);
        return false;
    }
    return true;
}

void RemoveEndedCopies(const std::string& installationFolder) {
    const std::string base = IncludeTrailingBackslash(installationFolder);
    if (!IsInsideInstallation(base, CopyFolderName)) return;
    const std::string copies = base + CopyFolderName + "\\";
    const std::string own = ExtractFilePath(OwnProgramPath());
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((copies + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> folders;
    do {
        const std::string name = found.cFileName;
        // A link is not a copy's folder: it is never gone through.
        if (name != "." && name != ".." && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            folders.push_back(copies + name + "\\");
    } while (FindNextFileA(find, &found));
    FindClose(find);
    for (const std::string& folder : folders)
        if (!SameTextAscii(folder, own)) RemoveCopyFolder(folder);
}

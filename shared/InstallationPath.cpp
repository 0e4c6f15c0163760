// shared/InstallationPath.cpp -- IsInsideName and the link check
#include "InstallationPath.h"

#include <windows.h>

#include "desktop/SysUtils.h"
#include "shared/FileNameKey.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Takes the part up to its first dot, upper-cased and with trailing blanks dropped, as Win32 reads
// a device name: "nul.txt" gives "NUL", and "Com3 .log" gives "COM3"; both are devices. "COM0" and
// "CONSOLE" are not.
bool IsDeviceName(const std::string& part) {
    std::string device = UpperCaseAscii(part.substr(0, part.find('.')));
    while (!device.empty() && device.back() == ' ') device.pop_back();
    if (device == "CON" || device == "PRN" || device == "AUX" || device == "NUL") return true;
    return device.size() == 4 && (device.compare(0, 3, "COM") == 0 || device.compare(0, 3, "LPT") == 0) &&
           device[3] >= '1' && device[3] <= '9';
}

// A readable object is a link only by its reparse-point flag. When its attributes cannot be read,
// only a missing file, a missing path or a refused name counts as no link; any other error (a
// denied access, for one) makes the caller refuse the path.
bool IsLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // No object can have a name the file system refuses ("?" of a name the code page lacks): the
    // item that needs it fails on its own, with its own message.
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME;
}

} // namespace

bool IsInsideName(const std::string& relative) {
    // A leading separator or any ":" anywhere (a drive, for one) fails before the parts are split.
    if (relative.empty() || IsSeparator(relative[0]) || relative.find(':') != std::string::npos) return false;
    size_t at = 0;
    while (at < relative.size()) {
        size_t end = at;
        while (end < relative.size() && !IsSeparator(relative[end])) ++end;
        const std::string part = relative.substr(at, end - at);
        // A trailing separator ends the name; any other empty part is a doubled separator.
        if (part.empty() || part.find_last_not_of(". ") == std::string::npos || IsDeviceName(part)) return false;
        at = end + 1;
    }
    return true;
}

// Tests each prefix that ends at a separator: for "a\b\c.txt" it tests folder\a, then folder\a\b,
// then folder\a\b\c.txt. The folder itself is never tested.
bool LeadsThroughNoLink(const std::string& folder, const std::string& relative) {
    const std::string base = IncludeTrailingBackslash(folder);
    for (size_t at = 0; at < relative.size();) {
        size_t end = at;
        while (end < relative.size() && !IsSeparator(relative[end])) ++end;
        const std::string part = base + relative.substr(0, end);
        if (IsLink(part)) return false;
        // IsLink was false here, so a prefix without attributes is missing or has a refused name,
        // and nothing below it can exist.
        if (GetFileAttributesA(part.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
        at = end + 1;
    }
    return true;
}

bool IsInsideInstallation(const std::string& folder, const std::string& relative) {
    return IsInsideName(relative) && LeadsThroughNoLink(folder, relative);
}

std::string NameInsideInstallation(const std::string& folder, const std::string& path) {
    const std::string base = IncludeTrailingBackslash(folder);
    // path must be longer than base and begin with it as FileNameKey compares names: with folder
    // "C:\App", "c:\app\data\a.txt" gives "data\a.txt". The folder itself, with or without its
    // "\", gives "".
    if (path.size() <= base.size() || FileNameKey(path.substr(0, base.size())) != FileNameKey(base)) return std::string();
    const std::string relative = path.substr(base.size());
    return IsInsideInstallation(base, relative) ? relative : std::string();
}

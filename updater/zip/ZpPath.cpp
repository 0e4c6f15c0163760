// updater/zip/ZpPath.cpp -- path rules of the engine
#include "ZpPath.h"

#include "ZpInternal.h"
#include "ZpPlatform.h"

#include <cctype>
#include <vector>

namespace {

using zp::internal::AsciiUpper;

// Both "\" and "/" count as separators in every rule here, so names in either form are read alike.
inline bool IsSep(char c) { return c == '\\' || c == '/'; }

// Empty parts are dropped: "\a\\b/" gives {"a", "b"}, and "" or "\\" gives none.
std::vector<std::string> SplitParts(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (IsSep(c)) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

} // namespace

// A letter and colon give the two-character drive; "\\srv\sh\dir" gives "\\srv\sh", a UNC path
// with no separator after the share is returned whole, and anything else gives an empty drive.
std::string ZpExtractFileDrive(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) return path.substr(0, 2);
    if (path.size() >= 2 && IsSep(path[0]) && IsSep(path[1])) {
        // "\\server\share": up to the separator after the share name.
        size_t server = path.find_first_of("\\/", 2);
        if (server == std::string::npos) return path;
        size_t share = path.find_first_of("\\/", server + 1);
        return share == std::string::npos ? path : path.substr(0, share);
    }
    return std::string();
}

// ":" splits too, so "C:a.txt" gives the name "a.txt" and ZpExtractFilePath gives "C:", its
// separator kept.
std::string ZpExtractFileName(const std::string& path) {
    size_t p = path.find_last_of("\\/:");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ZpExtractFilePath(const std::string& path) {
    size_t p = path.find_last_of("\\/:");
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

// Taken from the name only, dot included: "a.tar.gz" gives ".gz", "dir.x\file" gives "".
std::string ZpExtractFileExt(const std::string& path) {
    std::string name = ZpExtractFileName(path);
    size_t p = name.rfind('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

std::string ZpIncludeTrailingBackslash(const std::string& path) {
    return !path.empty() && IsSep(path.back()) ? path : path + "\\";
}

std::string ZpExcludeTrailingBackslash(const std::string& path) {
    return !path.empty() && IsSep(path.back()) ? path.substr(0, path.size() - 1) : path;
}

// Builds a root and the parts below it, then folds "." and ".." over the parts; ".." above the
// root is dropped, so "C:\..\a" gives "C:\a".
std::string ZpExpandFileName(const std::string& path) {
    std::string root, rest;
    std::string drive = ZpExtractFileDrive(path);
    if (drive.size() == 2) {
        root = drive + "\\";
        rest = path.substr(2);
    } else if (!drive.empty()) {
        root = drive + "\\";
        rest = path.substr(drive.size());
    } else if (!path.empty() && IsSep(path[0])) {
        root = ZpExtractFileDrive(zp::platform::CurrentDir());
        root += "\\";
        rest = path;
    } else {
        std::string cur = zp::platform::CurrentDir();
        std::string curDrive = ZpExtractFileDrive(cur);
        root = curDrive + "\\";
        rest = cur.substr(curDrive.size()) + "\\" + path;
    }
    std::vector<std::string> out;
    for (const std::string& part : SplitParts(rest)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(part);
    }
    std::string result = root;
    for (size_t i = 0; i < out.size(); ++i) result += (i ? "\\" : "") + out[i];
    // A trailing separator is kept only when a part remains, so "C:\" does not become "C:\\".
    if (!path.empty() && IsSep(path.back()) && !out.empty()) result += "\\";
    return result;
}

// Folders are compared part by part, ASCII case ignored; on another drive destName returns
// unchanged. Base "C:\a\b\x" and dest "C:\a\c\y.txt" share one part and give "..\c\y.txt".
std::string ZpExtractRelativePath(const std::string& baseName, const std::string& destName) {
    std::string basePath = ZpExpandFileName(ZpExtractFilePath(baseName));
    std::string destPath = ZpExpandFileName(ZpExtractFilePath(destName));
    if (AsciiUpper(ZpExtractFileDrive(basePath)) != AsciiUpper(ZpExtractFileDrive(destPath))) return destName;
    std::vector<std::string> b = SplitParts(basePath.substr(ZpExtractFileDrive(basePath).size()));
    std::vector<std::string> d = SplitParts(destPath.substr(ZpExtractFileDrive(destPath).size()));
    size_t common = 0;
    while (common < b.size() && common < d.size() && AsciiUpper(b[common]) == AsciiUpper(d[common])) ++common;
    std::string result;
    for (size_t i = common; i < b.size(); ++i) result += "..\\";
    for (size_t i = common; i < d.size(); ++i) result += d[i] + "\\";
    return result + ZpExtractFileName(destName);
}

std::string ZpBaseDirWithSeparator(const std::string& folder) {
    return ZpIncludeTrailingBackslash(folder.empty() ? zp::platform::CurrentDir() : folder);
}

// With a path, the result is that path made absolute against the folder. Without one, a folder
// with a colon returns as given, an empty or existing folder is expanded with its trailing
// separator, and a missing one stays as given.
std::string ZpResolvePath(const std::string& folder, const std::string& path) {
    std::string base = ZpBaseDirWithSeparator(folder);
    if (!path.empty()) {
        // Expanded against base without making it the process's current folder: same result, no race.
        std::string drive = ZpExtractFileDrive(path);
        bool absolute = !drive.empty() || (!path.empty() && IsSep(path[0]));
        return ZpExpandFileName(absolute ? path : ZpExpandFileName(base) + path);
    }
    if (folder.find(':') != std::string::npos) return folder;
    if (folder.empty() || zp::platform::DirectoryExists(base)) return ZpExpandFileName(base);
    return folder;
}

// spRelativePath falls back to the full path when the file lies outside base; every mode but
// spFullPathWithDrive then drops the drive, so "C:\a\b" is stored as "a/b".
std::string ZpStoredName(const std::string& file, const std::string& baseFolder, TZpStorePathMode mode) {
    std::string base = ZpResolvePath(baseFolder, std::string());
    std::string full = ZpResolvePath(base, file);
    if (!full.empty() && IsSep(full.back())) full.pop_back();
    switch (mode) {
    case spNoPath: full = ZpExtractFileName(full); break;
    case spRelativePath: {
        std::string rel = ZpExtractRelativePath(ZpIncludeTrailingBackslash(base), full);
        if (rel.find("..\\") == std::string::npos && rel.find("../") == std::string::npos) full = rel;
        break;
    }
    case spFullPath: break;
    case spFullPathWithDrive: full = ZpExpandFileName(full); break;
    }
    if (mode != spFullPathWithDrive) {
        size_t colon = full.find(':');
        if (colon != std::string::npos) {
            full = full.substr(colon + 1);
        } else {
            // Without a colon, the first doubled separator and the part after it go:
            // "\\srv\share\x" becomes "share\x".
            for (size_t i = 0; i + 1 < full.size(); ++i)
                if (IsSep(full[i]) && IsSep(full[i + 1])) {
                    size_t next = full.find_first_of("\\/", i + 2);
                    full = next == std::string::npos ? full.substr(i + 2) : full.substr(next + 1);
                    break;
                }
        }
        if (!full.empty() && IsSep(full[0])) full.erase(0, 1);
    }
    for (char& c : full)
        if (c == '\\') c = '/';
    return full;
}

bool ZpIsFloppyDrive(const std::string& path) {
    std::string d = AsciiUpper(ZpExtractFileDrive(path));
    return d == "A:" || d == "B:";
}

// A floppy letter or Win32 type 2; the POSIX build reports 3 for every drive, so only A: and B:
// count there.
bool ZpIsRemovableDrive(const std::string& path) {
    if (ZpIsFloppyDrive(path)) return true;
    std::string d = ZpExtractFileDrive(path);
    return !d.empty() && zp::platform::DriveType(d) == 2;
}

// Parents are made first, recursively; a bare drive counts as existing, and a failed CreateDir
// still succeeds when the folder is there afterwards.
bool ZpForceDirectories(const std::string& path) {
    std::string dir = ZpExcludeTrailingBackslash(path);
    // Only separators: "\" is taken as a root that exists, while "" fails.
    if (dir.empty()) return !path.empty();   // the root of the current drive (POSIX: "/")
    if (zp::platform::DirectoryExists(dir) || dir == ZpExtractFileDrive(dir)) return true;
    std::string parent = ZpExtractFilePath(dir);
    if (!parent.empty() && parent != dir && !ZpForceDirectories(parent)) return false;
    return zp::platform::CreateDir(dir) || zp::platform::DirectoryExists(dir);
}

// i runs to name.size(), so the part after the last separator is checked too; a leading separator
// and any colon are refused at once.
bool ZpIsSafeItemName(const std::string& name) {
    if (name.empty() || IsSep(name[0]) || name.find(':') != std::string::npos) return false;
    std::string part;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsSep(name[i])) {
            part += name[i];
            continue;
        }
        // A trailing separator marks a folder item; any other empty part is a doubled separator.
        if (part.empty()) {
            // An empty part inside the name is a doubled separator; one at the end follows a
            // folder item's trailing "/".
            if (i + 1 < name.size() || (i < name.size() && i == 0)) return false;
            continue;
        }
        // Win32 drops trailing dots and blanks of a part: "..", ". ." and "..." all mean a parent or this folder.
        size_t keep = part.find_last_not_of(". ");
        // "a." stays allowed; "..", ". ." and "..." have no other character and are refused.
        if (keep == std::string::npos) return false;
        // The device is the text before the first dot without trailing blanks, in ASCII upper
        // case: "con.txt" and "Nul .x" both give a device name and are refused.
        std::string device = AsciiUpper(part.substr(0, part.find('.')));
        while (!device.empty() && device.back() == ' ') device.pop_back();
        if (device == "CON" || device == "PRN" || device == "AUX" || device == "NUL") return false;
        // COM1 to COM9 and LPT1 to LPT9 are refused; "COM0" and "COM10" pass.
        if (device.size() == 4 && (device.compare(0, 3, "COM") == 0 || device.compare(0, 3, "LPT") == 0) &&
            device[3] >= '1' && device[3] <= '9')
            return false;
        part.clear();
    }
    return true;
}

// updater/StagedTargets.cpp -- the name checks and folder plans of an update, before anything moves
#include "updater/StagedTargets.h"

#include <windows.h>

#include <set>

#include "desktop/SysUtils.h"
#include "shared/FileNameKey.h"
#include "shared/InstallationPath.h"

namespace {

// The staging folder is tried as "~sxupdate", then "~sxupdate1" up to "~sxupdate9999":
// FreeStagingName checks at most 10000 names before giving up.
constexpr char StagingBaseName[] = "~sxupdate";
constexpr int MaxStagingNumber = 9999;

// A file and a folder count alike, and any failure to read the attributes counts as absent.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The parts of a relative item name, or none when it would not stay below its base folder.
std::vector<std::string> SafeParts(const std::string& name) {
    if (!IsInsideName(name)) return {};
    std::vector<std::string> parts;
    size_t at = 0;
    // Either slash ends a part, and a trailing one adds no empty part: "data/img\a.png" gives
    // "data", "img", "a.png", while "data\" gives only "data" because the loop stops once at
    // reaches the end.
    while (at < name.size()) {
        const size_t end = name.find_first_of("\\/", at);
        parts.push_back(name.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return parts;
}

} // namespace

std::string FindTargetClash(const std::vector<TZpStagedItem>& staged, const std::string& folder,
                            const std::vector<std::string>& reservedNames) {
    const std::string base = IncludeTrailingBackslash(folder);
    // Scanning for backslashes starts past the base, so only folders below it are recorded, never
    // the base or its parents.
    const std::string baseKey = FileNameKey(base);
    std::set<std::string> reserved;
    for (const std::string& name : reservedNames) reserved.insert(FileNameKey(base + name));
    std::set<std::string> files, folders;
    for (const TZpStagedItem& item : staged) {
        const std::string key = FileNameKey(item.Target);
        // The checks run in this order for each item, and the first item that fails one is the
        // reason returned.
        if (NameInsideInstallation(base, item.Target).empty()) return item.Target + ": outside the program folder";
        if (reserved.count(key)) return item.Target + ": a name the update itself uses";
        if (!files.insert(key).second) return item.Target + ": more than one item of this name";
        if (DirectoryExists(item.Target)) return item.Target + ": a folder of that name exists";
        // Each parent folder of the target below base is recorded: with base "C:\App\", target
        // "C:\App\data\img\a.png" adds the keys of "C:\App\data" and "C:\App\data\img".
        for (size_t at = key.find('\\', baseKey.size()); at != std::string::npos; at = key.find('\\', at + 1))
            folders.insert(key.substr(0, at));
    }
    // A second pass is needed because the item that implies a folder can come after the file of
    // that name, as "data" followed by "data\x.txt".
    for (const TZpStagedItem& item : staged)
        if (folders.count(FileNameKey(item.Target))) return item.Target + ": a file and a folder of this name";
    return std::string();
}

std::vector<std::string> FoldersToBeMade(const std::vector<std::string>& itemNames, const std::string& folder) {
    const std::string base = IncludeTrailingBackslash(folder);
    std::vector<std::string> made;
    std::set<std::string> seen;
    for (const std::string& name : itemNames) {
        std::vector<std::string> parts = SafeParts(name);
        // A folder item ("data\") makes its own folder; a file item only those above it.
        const bool folderItem = !name.empty() && name.back() == '\\';
        // Without this skip, a single-part file name such as "readme.txt" would have its own name
        // treated as a folder to make.
        if (parts.empty() || (!folderItem && parts.size() == 1)) continue;
        if (!folderItem) parts.pop_back();
        std::string relative;
        for (const std::string& part : parts) {
            relative += relative.empty() ? part : "\\" + part;
            // Prefixes are added shortest first, so parents come before children, and the same
            // folder under two spellings is listed once: "a\b\c.txt" and "A\d\" with no "a" give
            // "a", "a\b", "A\d".
            if (!seen.insert(FileNameKey(relative)).second) continue;
            if (!Exists(base + relative)) made.push_back(relative);
        }
    }
    return made;
}

std::string FreeStagingName(const std::vector<std::string>& itemNames, const std::string& folder) {
    const std::string base = IncludeTrailingBackslash(folder);
    std::set<std::string> taken;
    // Every item's first part is taken, so the staging folder can never lie on the path of any
    // item.
    for (const std::string& name : itemNames) {
        const std::vector<std::string> parts = SafeParts(name);
        if (!parts.empty()) taken.insert(FileNameKey(parts.front()));
    }
    for (int n = 0; n <= MaxStagingNumber; ++n) {
        const std::string candidate = n == 0 ? std::string(StagingBaseName) : StagingBaseName + std::to_string(n);
        if (!taken.count(FileNameKey(candidate)) && !Exists(base + candidate)) return candidate;
    }
    // All 10000 names are taken by items or by existing entries.
    return std::string();
}

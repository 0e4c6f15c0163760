// extern/del/DeleteList.h -- TDeleteList: the current user's delete list and the deleting of its paths
#pragma once

#include <string>
#include <vector>

class TDeleteList {
public:
    // Personal folder + user key + "_delete.snx"; empty when the user name is empty.
    static std::string FileNameForCurrentUser();

    explicit TDeleteList(std::string fileName) : FFileName(std::move(fileName)) {}
    const std::string& FileName() const { return FFileName; }

    // A path that stays on the list, and why.
    struct TKeptPath {
        std::string Path;
        std::string Reason;
    };

    // Used slots 0..200 in slot order (free slots and "defval" skipped).
    std::vector<std::string> ReadPaths() const;
    // Deletes each listed file named by an absolute path; the list then holds only the paths
    // that are not absolute, not found or could not be deleted, in slots 0..n-1, and those are
    // returned. Throws EIniFileError when the list refuses the rewrite (it is then as it was).
    std::vector<TKeptPath> DeleteAll();

private:
    std::string FFileName;
    void Rewrite(const std::vector<std::string>& kept) const;
};

// "C:\..." (a drive letter, its root), or "\\server\share\..." (UNC); either separator.
// Anything else ("x.exe", "..\x.dll", "\x.exe", "C:x.exe") is resolved against a working
// folder or drive, which at boot is whatever started us.
bool IsAbsolutePath(const std::string& path);

// Deletes the file the path names on the machine (on 64-bit Windows, System32 is the real one).
// Null when it is gone; else why it stays: "not found" (the user sees that a listed file was
// not where the list says, rather than a list emptied as if it had been deleted), "a folder",
// "could not be deleted".
const char* DeleteListedFile(const std::string& path);

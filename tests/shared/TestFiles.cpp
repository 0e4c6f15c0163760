// tests/shared/TestFiles.cpp -- test folders and whole-file reads and writes
#include "tests/shared/TestFiles.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace testfiles {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A marker instead of an error lets a missing file take part in a snapshot or an equality
    // check as an ordinary value.
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps "\r\n" and any other byte exactly as given; the stream truncates an existing
// file, and a failed open writes nothing without any report.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Depth first: a folder's contents go before the folder itself, since RemoveDirectoryA only
// removes empty folders; a missing folder and every failure are silently ignored.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + "\\");
            } else {
                // Read-only is cleared first, or DeleteFileA would refuse the file.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

std::string FreshTempFolder(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps test processes running at the same time apart, e.g. "sxrecord" in
    // process 1234 gives "<temp>\sxrecord1234\"; a leftover from an earlier process with the same
    // id is removed first.
    const std::string folder = std::string(temp) + name + std::to_string(GetCurrentProcessId()) + "\\";
    RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

TSnapshot Snapshot(const std::string& folder) {
    TSnapshot entries;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            entries.emplace_back(name + "\\", "<folder>");
            // The recursion prefixes each inner name with the folder's, so a nested file appears
            // as "data\b.txt" just after "data\".
            for (auto& [inner, bytes] : Snapshot(folder + name + "\\")) entries.emplace_back(name + "\\" + inner, bytes);
        } else {
            entries.emplace_back(name, ReadFile(folder + name));
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
    // Sorting makes the result independent of the order the find calls return names in, so two
    // snapshots compare with ==; a folder that cannot be listed gives an empty snapshot.
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace testfiles

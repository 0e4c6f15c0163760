// tests/shared/TestFiles.h -- the files and folders the update tests work on, from the test's side
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace testfiles {

std::string ReadFile(const std::string& path);                        // "<missing>" when it cannot be read
void WriteFile(const std::string& path, const std::string& bytes);
void RemoveTree(const std::string& folder);                          // folder ends in "\"; read-only files too
// An empty folder of this name under %TEMP%, per test process, with a trailing "\".
std::string FreshTempFolder(const std::string& name);

// Everything below folder (which ends in "\"), sorted: each file with its contents, each folder
// as its name with a trailing "\" and the text "<folder>". Two equal snapshots: nothing was
// added, lost or changed, in any folder.
using TSnapshot = std::vector<std::pair<std::string, std::string>>;
TSnapshot Snapshot(const std::string& folder);

} // namespace testfiles

// desktop/FileReplacement.h -- a file's whole new content put in place in one step, so that a
// crash, a power loss or a full disk at any moment leaves the old file or the new one
//
// The new bytes go to a scratch file beside the file (same folder, so the same volume), are
// flushed to the disk, and the scratch file is renamed over the file with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH. Every step is checked; the first that
// fails removes the scratch file and raises EWin32Error naming the step, with the file as it was.
#pragma once
#include <string>

// fileName + ".sxnew": never one of the program's own file names, so never read as one.
std::string ScratchFileName(const std::string& fileName);

// Throws EWin32Error. A read-only file refuses (ERROR_ACCESS_DENIED), as Windows refuses to
// rename over one; Wine would replace it.
void ReplaceFileContents(const std::string& fileName, const std::string& bytes);

// Deletes the scratch file a write cut short left beside fileName. False: one is there and
// could not be deleted.
bool RemoveLeftoverScratch(const std::string& fileName);

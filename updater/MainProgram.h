// updater/MainProgram.h -- the main program the updater stops before and starts after an update
#pragma once
#include <string>

inline constexpr char MainProgramName[] = "sentinox.exe";

// Starts folder's "sentinox.exe", shown normally, by its quoted path. True once it runs:
// its message loop waits for input, or it ended by itself with exit code 0 (a second copy that
// handed over to the first), or it is still busy after a generous bound. False: it could
// not be started, or it ended at once with a failure (a damaged file, a missing library).
bool StartMainProgram(const std::string& folder);

// updater/MainProgram.h -- the main program the updater stops before and starts after an update
#pragma once
#include <string>

inline constexpr char MainProgramName[] = "sentinox.exe";

// Starts folder's "sentinox.exe" by its quoted path (updater/ProgramStart.h). True once it
// runs, or once it ended by itself with exit code 0 (a second copy that handed over to the
// first); false: it could not be started, or it ended at once with a failure.
bool StartMainProgram(const std::string& folder);

// updater/ProgramStart.h -- a program of the installation started by its quoted path and watched
// until it runs
#pragma once
#include <windows.h>

#include <functional>
#include <string>

// Starts file, shown normally, with "\"file\" arguments" as its command line (nothing is
// searched for, and a "C:\Program.exe" cannot stand in for "C:\Program Files\..."), in folder.
// started runs with the new process id as soon as it exists. True once it runs: its message
// loop waits for input, or it ended by itself with exit code 0, or it is still busy after a
// generous bound. False: it could not be started, or it ended at once with a failure (a
// damaged file, a library that failed to load or initialise).
bool StartProgram(const std::string& file, const std::string& arguments, const std::string& folder,
                  const std::function<void(DWORD)>& started = {});

// process/RunningPrograms.h -- the running programs: one snapshot, each with its file name and full path
//
// The one enumeration of running processes: the Processes page lists their paths, the scan
// compares them with the Black List, and Kill ends them by file name.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct TRunningProgram {
    DWORD Id = 0;
    std::string ExeName;  // the executable's name as the snapshot gives it (Windows 9x: a full path)
    std::string Path;     // the full path of its executable; "" when the process cannot be asked
};

// Every running process in the system's order, the idle process (identifier 0) left out.
// False, with nothing listed, when the system gives no snapshot.
bool ListRunningPrograms(std::vector<TRunningProgram>& programsOut);

// The full path of a process's executable, as the machine names it; "" when it cannot be read.
std::string RunningProgramPath(DWORD processId);

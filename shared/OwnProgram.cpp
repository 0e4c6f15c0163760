// shared/OwnProgram.cpp -- GetModuleFileNameA of the process's program
#include "OwnProgram.h"

#include <windows.h>

#include "desktop/SysUtils.h"

std::string OwnProgramPath() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A path cut at MAX_PATH would name another file.
    return std::string(path, length < MAX_PATH ? length : 0);
}

std::string OwnProgramFolder() { return ExtractFilePath(OwnProgramPath()); }

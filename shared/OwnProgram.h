// shared/OwnProgram.h -- the running program's own file and folder, known before any window
#pragma once
#include <string>

std::string OwnProgramPath();     // "" when the system cannot say
std::string OwnProgramFolder();   // with a trailing "\"; "" when the system cannot say

// updater/MainProgram.cpp -- starting the main program and telling whether it started
#include "updater/MainProgram.h"

#include "updater/ProgramStart.h"

// Its current folder is the installation: the updater's own folder goes once it has ended.
bool StartMainProgram(const std::string& folder) { return StartProgram(folder + MainProgramName, "", folder); }

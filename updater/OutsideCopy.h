// updater/OutsideCopy.h -- the updater run from a copy of itself outside the installation
//
// Windows will not rename a file over a running program: an updater running from the folder
// it updates could replace its own update.exe only by renaming it aside first, and a crash
// between that rename and the next would leave no update.exe at all. So update.exe, started
// from the installation, copies itself into a new folder of its own in the installation's
// "~sxcopy" (where only those who may change the installation can write, unlike %TEMP%) and
// runs the copy with "/installation FOLDER"; the copy then keeps no file the update replaces
// in use (it binds Varnel2.dll only for its one call), and every one is replaced in one rename.
#pragma once
#include <string>

// The folder of the copies, in the installation: no archive item may take its name.
inline constexpr char CopyFolderName[] = "~sxcopy";

// The installation a copy works for: the folder after "/installation" on the command line.
// False: no such switch (this is update.exe as the user or the main program started it).
bool InstallationSwitch(const std::string& commandLine, std::string& folderOut);

// Copies the running update.exe into a folder this call makes (never one that was there) and
// starts it there for installationFolder, letting it take the foreground. False: no copy could
// be made, or it did not start (updater/ProgramStart.h); its folder is then removed.
bool StartOutsideCopy(const std::string& installationFolder);

// Removes the folders of earlier copies whose program has ended (a running one cannot go).
void RemoveEndedCopies(const std::string& installationFolder);

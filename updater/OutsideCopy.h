// updater/OutsideCopy.h -- the updater run from a copy of itself outside the installation
//
// Windows will not rename a file over a running program: an updater running from the folder
// it updates could replace its own update.exe only by renaming it aside first, and a crash
// between that rename and the next would leave no update.exe at all. So update.exe, started
// from the installation, copies itself into a folder of its own under %TEMP% and runs the copy
// with "/installation FOLDER"; the copy then keeps nothing of the installation in use (it binds
// Varnel2.dll only for its one call), and every file there is replaced in one rename.
#pragma once
#include <string>

// The installation a copy works for: the folder after "/installation" on the command line.
// False: no such switch (this is update.exe as the user or the main program started it).
bool InstallationSwitch(const std::string& commandLine, std::string& folderOut);

// Copies the running update.exe into a fresh folder under %TEMP% and starts it there for
// installationFolder, letting it take the foreground. False: no copy could be made or started,
// and the caller runs in place.
bool StartOutsideCopy(const std::string& installationFolder);

// Removes the folders of earlier copies whose program has ended (a running one cannot go).
void RemoveEndedCopies();

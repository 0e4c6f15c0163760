// shared/InstallationPath.h -- the one rule for a path inside the installation: by its text and
// by where it leads
//
// The update record, the repair, the staging and the installer move and delete files with the
// programs' rights (an administrator's), so a path they act on must stay below the
// installation twice over: by its text (relative, no drive, no "." or ".." part), and by the
// objects it passes through: no part of it below the installation that exists may be a
// reparse point (a junction, a folder's symbolic link, a mount point), which would lead the
// delete or rename elsewhere whatever the text says.
#pragma once
#include <string>

// By text: a name, its parts separated by "\" or "/", that stays below the folder it is joined
// to: not empty, no drive and no ":", no leading separator, no empty part (a trailing separator
// marks a folder), no part Win32 reads as "." or ".." (it drops trailing dots and blanks), no
// device name ("CON", "NUL", "COM1", ...).
bool IsInsideName(const std::string& relative);

// By object: no part of folder + relative below folder is a reparse point, as the file system
// says of the part itself. A missing part ends the look (nothing exists below it); a part
// whose attributes cannot be read counts as a link, unless its name is one no object can have.
bool LeadsThroughNoLink(const std::string& folder, const std::string& relative);

// Both rules: relative may be created, renamed or deleted below folder.
bool IsInsideInstallation(const std::string& folder, const std::string& relative);

// The name of path below folder (its start compared as Windows compares names), when path
// lies inside by both rules; "" otherwise.
std::string NameInsideInstallation(const std::string& folder, const std::string& path);

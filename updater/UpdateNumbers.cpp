// updater/UpdateNumbers.cpp -- the version rule of the update cycle
#include "updater/UpdateNumbers.h"

#include "desktop/IniFile.h"

int ReadRemoteUpdateNumber(const std::string& updateListFile) {
    return TIniFile(updateListFile).ReadInteger("sentinox", "update", -1);
}

int ReadLocalUpdateNumber(const std::string& settingsFile) {
    return TIniFile(settingsFile).ReadInteger("application", "update", -1);
}

// Remote 6 and local 5 give Due; 5 and 5 give UpToDate; a remote of -1 gives RemoteUnknown
// whatever local holds.
TUpdateVerdict CompareUpdateNumbers(int remote, int local) {
    if (remote < 0) return TUpdateVerdict::RemoteUnknown;
    if (local < 0) return TUpdateVerdict::LocalUnknown;
    // A local number above the remote one also counts as up to date, so a lower server number
    // never installs.
    return local >= remote ? TUpdateVerdict::UpToDate : TUpdateVerdict::Due;
}

// shared/InstallationLock.cpp -- the installation's named mutex
#include "InstallationLock.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "desktop/SysUtils.h"
#include "shared/FileNameKey.h"

namespace {

// A "\" in a mutex name would name a namespace: the folder goes in as a hash of its key.
std::string MutexName(const std::string& folder) {
    uint32_t hash = 2166136261u;   // FNV-1a
    for (unsigned char c : FileNameKey(IncludeTrailingBackslash(folder))) hash = (hash ^ c) * 16777619u;
    char name[64];
    std::snprintf(name, sizeof name, "Sentinox.Update.%08lX", static_cast<unsigned long>(hash));
    return name;
}

} // namespace

TInstallationLock::TInstallationLock(const std::string& folder)
    : FMutex(CreateMutexA(nullptr, FALSE, MutexName(folder).c_str())) {
    if (!FMutex.IsValid()) return;
    const DWORD wait = WaitForSingleObject(FMutex.Get(), 0);
    FOwned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

TInstallationLock::~TInstallationLock() {
    if (FOwned) ReleaseMutex(FMutex.Get());
}

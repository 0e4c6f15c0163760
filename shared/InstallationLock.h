// shared/InstallationLock.h -- TInstallationLock: one updater or repair at a time per installation
//
// A named mutex per installation folder. The updater holds it from its first record to the
// last clean-up; a program starting meanwhile must not take the live update for one that
// ended early. When its holder dies (killed, or the session ended) the mutex is abandoned,
// and the next to ask owns it.
#pragma once
#include <string>

#include "desktop/Handle.h"

class TInstallationLock {
public:
    explicit TInstallationLock(const std::string& folder);   // asks once, without waiting
    ~TInstallationLock();
    TInstallationLock(const TInstallationLock&) = delete;
    TInstallationLock& operator=(const TInstallationLock&) = delete;

    bool Owned() const noexcept { return FOwned; }   // false: another process works on the installation

private:
    THandle FMutex;
    bool FOwned = false;
};

// shell/sxThreadLink.h -- TsxThreadLink: what an owner keeps of a worker that frees itself
//
// A self-freeing worker may be gone at any moment (a failed wait, a missing folder),
// so its owner keeps no pointer to it once it runs. Both hold this shared link
// instead: the owner asks for the stop through it, which also wakes the worker at
// once, and the worker's destructor marks it ended. The worker waits through it too,
// so the owner can tell when it has caught up with every change signalled to it.
#pragma once
#include <windows.h>

#include <atomic>

#include "desktop/Events.h"
#include "desktop/Handle.h"

class TsxThreadLink {
public:
    TsxThreadLink();  // throws EWin32Error

    void RequestStop() noexcept;  // sets the flag, then wakes the worker's Wait
    bool StopRequested() const noexcept { return FStopRequested; }
    void MarkEnded() noexcept { FEnded = true; }
    bool Ended() const noexcept { return FEnded; }

    // On the worker: waits, with no time-out, until one of handles (at most 63) is signalled or a
    // stop is asked for. The index of the handle, the lowest when several are; count after a
    // stop or a failed wait.
    DWORD Wait(const HANDLE* handles, DWORD count);
    // How many times the worker found none of its handles signalled and blocked: 0 until its
    // first wait, after it armed its notifications; by then it had delivered all it was signalled.
    unsigned IdleCount() const noexcept { return FIdleCount; }

    // On the worker: runs handler on the GUI thread, unless a stop was asked for by the time
    // it gets there, and returns once it ran. What the handler throws goes to the application's
    // error display on the GUI thread; the worker carries on. Throws EThread when no GUI thread serves calls.
    void Deliver(const TThreadMethod& handler);

private:
    std::atomic<bool> FStopRequested{false};
    std::atomic<bool> FEnded{false};
    std::atomic<unsigned> FIdleCount{0};
    THandle FWake;  // manual reset: stays signalled once a stop is asked for
};

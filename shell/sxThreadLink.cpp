// shell/sxThreadLink.cpp -- TsxThreadLink
#include "sxThreadLink.h"

#include <algorithm>

#include "desktop/SysUtils.h"
#include "desktop/Thread.h"

namespace {

// Lives on the worker's stack while the worker blocks in Synchronize.
struct TDelivery {
    const TsxThreadLink* Link;
    TThreadMethod Handler;
    void Run() {
        // Checked on the GUI thread, where stops are asked for: once the owner stopped the
        // monitor (it may be freeing its window right now), nothing more reaches the handler.
        if (Link->StopRequested()) return;
        try {
            Handler();
        } catch (...) {
            HandleCallbackException();
        }
    }
};

}  // namespace

TsxThreadLink::TsxThreadLink() : FWake(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    if (!FWake.IsValid()) throw EWin32Error("TsxThreadLink: CreateEventA", GetLastError());
}

void TsxThreadLink::RequestStop() noexcept {
    FStopRequested = true;
    SetEvent(FWake.Get());
}

DWORD TsxThreadLink::Wait(const HANDLE* handles, DWORD count) {
    if (count >= MAXIMUM_WAIT_OBJECTS) return count;
    // The wake event first: a stop wins over changes, whose deliveries it would skip anyway.
    HANDLE all[MAXIMUM_WAIT_OBJECTS] = {FWake.Get()};
    std::copy(handles, handles + count, all + 1);
    // A look first, so that the idle count moves only once nothing is left to handle.
    DWORD result = WaitForMultipleObjects(count + 1, all, FALSE, 0);
    if (result == WAIT_TIMEOUT) {
        ++FIdleCount;
        result = WaitForMultipleObjects(count + 1, all, FALSE, INFINITE);
    }
    if (result == WAIT_OBJECT_0 || result > WAIT_OBJECT_0 + count) return count;
    return result - WAIT_OBJECT_0 - 1;
}

void TsxThreadLink::Deliver(const TThreadMethod& handler) {
    if (!handler || FStopRequested) return;
    TDelivery delivery{this, handler};
    TThread::Synchronize(TThreadMethod(&delivery, &TDelivery::Run));
}

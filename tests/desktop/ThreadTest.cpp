// tests/desktop/ThreadTest.cpp -- TThread, Synchronize in every loop of the GUI thread, sync objects, THandle
//
// The test program's main thread is the GUI thread. Tests that wait for the GUI
// thread to serve a call pump their own loop (or the system's modal one) and give
// up after WatchdogMs, so a fault shows as a failure, not as a hang. Under Xvfb
// without a window manager Wine takes about 2 s to take a closed dialog down.
#include "tests/support/MessagePump.h"
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "desktop/Handle.h"
#include "desktop/SyncObjs.h"
#include "desktop/Thread.h"

namespace {

using sxtest::PumpUntil;
using sxtest::WatchdogMs;

// Runs body as Execute. Created suspended; the test starts it.
class TTestThread : public TThread {
public:
    // The body receives the thread object itself, so it can poll Terminated or set the return
    // value; onDestroy runs at the very end of the destructor, which lets a test see on which
    // thread the object died and what its probes held by then.
    explicit TTestThread(std::function<void(TTestThread&)> body, std::function<void()> onDestroy = nullptr)
        : TThread(true), FBody(std::move(body)), FOnDestroy(std::move(onDestroy)) {}
    ~TTestThread() override {
        // Our members die before TThread's destructor waits: stop the body first.
        if (!Finished() && GetCurrentThreadId() != ThreadID()) {
            // Terminate comes before any Resume, so a thread that never started wakes already
            // terminated and skips Execute; the test of a never-started thread relies on this.
            Terminate();
            while (Suspended()) Resume();
            WaitFor();
        }
        // Runs after the wait, so the callback sees the body's final state.
        if (FOnDestroy) FOnDestroy();
    }
    using TThread::SetReturnValue;

protected:
    void Execute() override { FBody(*this); }

private:
    std::function<void(TTestThread&)> FBody;
    std::function<void()> FOnDestroy;
};

// An exception of the framework's own Exception type, so the tests can check that it keeps its
// type and Message across threads.
class ETestError : public Exception {
public:
    using Exception::Exception;
};

// Records where and when a synchronised method or an event ran.
struct TProbe {
    // Atomic because it is written on whichever thread runs the method and read by the test; zero
    // means the probe never ran, since no thread has the id zero.
    std::atomic<DWORD> RanOnThread{0};
    std::atomic<int> Calls{0};
    TObject* Sender = nullptr;
    std::function<void()> Action;

    // Records the thread and the count before Action, so a throwing Action still leaves its trace.
    void Run() {
        RanOnThread = GetCurrentThreadId();
        ++Calls;
        if (Action) Action();
    }
    void Notify(TObject* sender) {
        Sender = sender;
        Run();
    }
    // Binds to this probe, so the probe must outlive every thread that may still call the method
    // or event.
    TThreadMethod Method() { return TThreadMethod(this, &TProbe::Run); }
    TNotifyEvent Event() { return TNotifyEvent(this, &TProbe::Notify); }
};

}  // namespace

TEST(ThreadTest, ExecuteRunsOnlyOnceStartedAndWaitForGivesTheReturnValue) {
    std::atomic<DWORD> ranOn{0};
    TTestThread thread([&](TTestThread& self) {
        ranOn = GetCurrentThreadId();
        self.SetReturnValue(42);
    });
    EXPECT_TRUE(thread.Suspended());
    // Gives a thread that wrongly ran at creation time to do so before the check.
    Sleep(50);
    EXPECT_EQ(ranOn.load(), 0u) << "a thread created suspended ran before Start";
    thread.Start();
    // WaitFor hands back the value the body passed to SetReturnValue.
    EXPECT_EQ(thread.WaitFor(), 42u);
    EXPECT_EQ(ranOn.load(), thread.ThreadID());
    EXPECT_NE(ranOn.load(), GetCurrentThreadId());
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(thread.FatalException(), nullptr);
}

TEST(ThreadTest, OnTerminateRunsOnTheGuiThreadAfterExecute) {
    std::atomic<bool> executeDone{false};
    // A plain bool is enough: OnTerminate writes it on the GUI thread and the test reads it there.
    bool doneWhenTerminated = false;
    TProbe probe;
    probe.Action = [&] { doneWhenTerminated = executeDone; };
    TTestThread thread([&](TTestThread&) {
        Sleep(20);
        executeDone = true;
    });
    thread.SetOnTerminate(probe.Event());
    thread.Start();
    thread.WaitFor();  // serves the OnTerminate call while it waits
    EXPECT_EQ(probe.Calls, 1);
    EXPECT_EQ(probe.RanOnThread.load(), GetCurrentThreadId());
    EXPECT_EQ(probe.Sender, &thread);
    // True only if OnTerminate came after the body had set executeDone.
    EXPECT_TRUE(doneWhenTerminated);
}

TEST(ThreadTest, FreeOnTerminateDeletesTheThreadOnItsOwnAfterOnTerminate) {
    TProbe probe;
    std::atomic<DWORD> destroyedOn{0};
    std::atomic<int> terminateCallsAtDestruction{-1};
    auto* thread = new TTestThread([](TTestThread&) {}, [&] {
        terminateCallsAtDestruction = probe.Calls.load();
        destroyedOn = GetCurrentThreadId();
    });
    // Read before Start, since once started the object may delete itself at any moment.
    DWORD workerId = thread->ThreadID();
    thread->SetFreeOnTerminate(true);
    thread->SetOnTerminate(probe.Event());
    thread->Start();
    thread = nullptr;  // ours no more
    // The pump serves the OnTerminate call, and the deletion that follows it; without it the
    // thread could not finish.
    ASSERT_TRUE(PumpUntil([&] { return destroyedOn != 0; }));
    // The object is deleted on the worker, not on the GUI thread that served OnTerminate.
    EXPECT_EQ(destroyedOn.load(), workerId);
    EXPECT_EQ(terminateCallsAtDestruction.load(), 1);
    EXPECT_EQ(probe.RanOnThread.load(), GetCurrentThreadId());
}

TEST(ThreadTest, AnExceptionEscapingExecuteIsKeptAndTheProcessGoesOn) {
    // Three kinds of thrown value: the framework's exception type, a standard one, and a plain
    // int.
    const std::function<void()> throwers[] = {
        [] { throw ETestError("disk on fire"); },
        [] { throw std::runtime_error("disk on fire"); },
        [] { throw 42; },
    };
    for (const auto& thrower : throwers) {
        std::atomic<bool> afterThrow{false};
        TTestThread thread([&](TTestThread&) {
            thrower();
            afterThrow = true;
        });
        thread.Start();
        thread.WaitFor();
        // The throw ended the body at once.
        EXPECT_FALSE(afterThrow);
        ASSERT_NE(thread.FatalException(), nullptr);
        try {
            // Rethrowing shows that what was kept is the thrown value itself, message or number
            // included.
            std::rethrow_exception(thread.FatalException());
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "disk on fire");
        } catch (int value) {
            EXPECT_EQ(value, 42);
        }
    }
}

TEST(ThreadTest, SynchronizeRunsTheMethodOnTheGuiThreadAndReturnsAfterIt) {
    TProbe probe;
    std::atomic<bool> finishedMethod{false};
    probe.Action = [&] {
        // The pause makes a Synchronize that returns before the method has finished visible
        // through sawMethodDone.
        Sleep(30);
        finishedMethod = true;
    };
    std::atomic<bool> sawMethodDone{false};
    TTestThread thread([&](TTestThread&) {
        TThread::Synchronize(probe.Method());
        sawMethodDone = finishedMethod.load();
    });
    thread.Start();
    // The call is served by the test's own pump loop; the thread finishes only after that.
    ASSERT_TRUE(PumpUntil([&] { return thread.Finished(); }));
    EXPECT_EQ(probe.RanOnThread.load(), GetCurrentThreadId());
    EXPECT_TRUE(sawMethodDone) << "Synchronize returned before the method had run";
    EXPECT_EQ(thread.FatalException(), nullptr);
}

TEST(ThreadTest, AnExceptionOfTheSynchronizedMethodIsRethrownInTheWorker) {
    TProbe probe;
    probe.Action = [] { throw ETestError("refused on the GUI thread"); };
    std::string caught;
    TTestThread thread([&](TTestThread&) {
        try {
            // The exception is raised on the GUI thread and caught here, in the worker's body.
            TThread::Synchronize(probe.Method());
        } catch (const ETestError& e) {
            caught = e.Message();
        }
    });
    thread.Start();
    thread.WaitFor();
    EXPECT_EQ(probe.RanOnThread.load(), GetCurrentThreadId());
    EXPECT_EQ(caught, "refused on the GUI thread");
}

TEST(ThreadTest, SynchronizeOnTheGuiThreadRunsTheMethodAtOnce) {
    // Repeated on a thread that is already the GUI thread, so IsGuiThread stays true.
    TThread::InitGuiThread();  // the second call on the same thread changes nothing
    EXPECT_TRUE(TThread::IsGuiThread());
    TProbe probe;
    TThread::Synchronize(probe.Method());
    EXPECT_EQ(probe.Calls, 1);
    EXPECT_EQ(probe.RanOnThread.load(), GetCurrentThreadId());
    probe.Action = [] { throw ETestError("direct"); };
    // On the GUI thread the method is called directly, so its exception comes straight out of
    // Synchronize.
    EXPECT_THROW(TThread::Synchronize(probe.Method()), ETestError);
    TThread::Synchronize(TThreadMethod());  // an empty method is no call
}

TEST(ThreadTest, SynchronizeIsServedWhileASystemMessageBoxIsOpen) {
    // The process id keeps the caption unique, so FindWindowA cannot match another test process's
    // box.
    const std::string caption = "Sentinox Synchronize test " + std::to_string(GetCurrentProcessId());
    std::atomic<bool> boxWasOpen{false};
    TProbe probe;
    probe.Action = [&] {
        HWND box = FindWindowA("#32770", caption.c_str());
        // The box must belong to the thread running the method, the GUI thread, which proves the
        // call was served inside the box's modal loop.
        boxWasOpen = box != nullptr && GetWindowThreadProcessId(box, nullptr) == GetCurrentThreadId();
        // Posting OK closes the box, so MessageBoxA returns IDOK.
        if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
    };
    TTestThread thread([&](TTestThread& self) {
        DWORD start = GetTickCount();
        // Synchronize is only called once the box is open, so the call must be served by the box's
        // loop; the wait gives up on Terminate or after WatchdogMs.
        while (!FindWindowA("#32770", caption.c_str()) && !self.Terminated() && GetTickCount() - start < WatchdogMs)
            Sleep(10);
        TThread::Synchronize(probe.Method());
    });
    // Should the call never be served, this answers Cancel and the test fails instead of hanging.
    TSimpleEvent testDone;
    // A separate std::thread, because the GUI thread is blocked in MessageBoxA and the worker may
    // be stuck in Synchronize.
    std::thread watchdog([&] {
        if (testDone.WaitFor(WatchdogMs) == wrTimeout)
            if (HWND box = FindWindowA("#32770", caption.c_str())) PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    });
    thread.Start();
    int answer = MessageBoxA(nullptr, "Waiting for the worker", caption.c_str(), MB_OKCANCEL);
    // Signalled first so the watchdog returns without cancelling, then joined before the result is
    // checked.
    testDone.SetEvent();
    watchdog.join();
    thread.WaitFor();
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(boxWasOpen);
    EXPECT_EQ(probe.RanOnThread.load(), GetCurrentThreadId());
}

namespace {

// Shared by the test and the dialog procedure: passed as the dialog's init parameter and kept in
// DWLP_USER.
struct TDialogTest {
    TProbe Probe;
    TTestThread* Worker = nullptr;
    HWND Dialog = nullptr;
};

constexpr UINT_PTR DialogWatchdogTimer = 1;

INT_PTR CALLBACK DialogTestProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Zero for messages that arrive before WM_INITDIALOG stores the pointer; no branch uses it
    // then.
    auto* test = reinterpret_cast<TDialogTest*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        test = reinterpret_cast<TDialogTest*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        test->Dialog = dialog;
        SetTimer(dialog, DialogWatchdogTimer, WatchdogMs, nullptr);
        // The worker starts only once the dialog exists, so its call is queued while the modal
        // loop is running.
        test->Worker->Start();
        return TRUE;
    case WM_TIMER:
        // -2 marks the watchdog's end, distinct from the 42 the synchronised call gives.
        if (wParam == DialogWatchdogTimer) EndDialog(dialog, -2);
        return TRUE;
    }
    (void)test;
    // FALSE leaves every other message to the default dialog processing.
    return FALSE;
}

}  // namespace

TEST(ThreadTest, SynchronizeIsServedInsideAModalDialog) {
    TDialogTest test;
    // The synchronised method itself ends the dialog, so DialogBoxIndirectParamA returning 42
    // proves the call was served inside it.
    test.Probe.Action = [&] { EndDialog(test.Dialog, 42); };
    TTestThread thread([&](TTestThread&) { TThread::Synchronize(test.Probe.Method()); });
    test.Worker = &thread;
    // A bare in-memory template: style, extended style, no controls, position and
    // size, then empty menu, class and title. DLGTEMPLATE must be DWORD aligned.
    alignas(4) WORD dialogTemplate[12] = {};
    DWORD style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
    dialogTemplate[0] = LOWORD(style);
    dialogTemplate[1] = HIWORD(style);
    dialogTemplate[7] = 120;  // cx
    dialogTemplate[8] = 40;   // cy
    INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(dialogTemplate),
                                             nullptr, &DialogTestProc, reinterpret_cast<LPARAM>(&test));
    // By now the worker has returned from Synchronize, so this wait ends promptly.
    thread.WaitFor();
    EXPECT_EQ(result, 42) << "the synchronised call did not end the dialog (-2: watchdog)";
    EXPECT_EQ(test.Probe.RanOnThread.load(), GetCurrentThreadId());
}

TEST(ThreadTest, WorkersQueueTheirCallsAndEachIsServedOnce) {
    // Four workers of 25 calls each must give exactly 100 calls on the probe.
    constexpr int WorkerCount = 4, CallsEach = 25;
    TProbe probe;
    std::atomic<int> inside{0}, overlaps{0};
    probe.Action = [&] {
        // All calls run on the GUI thread, so a count above one would mean one call ran inside
        // another.
        if (++inside > 1) ++overlaps;
        --inside;
    };
    std::vector<std::unique_ptr<TTestThread>> workers;
    for (int i = 0; i < WorkerCount; ++i)
        workers.push_back(std::make_unique<TTestThread>([&](TTestThread&) {
            for (int c = 0; c < CallsEach; ++c) TThread::Synchronize(probe.Method());
        }));
    for (auto& worker : workers) worker->Start();
    ASSERT_TRUE(PumpUntil([&] {
        for (auto& worker : workers)
            if (!worker->Finished()) return false;
        return true;
    }));
    EXPECT_EQ(probe.Calls, WorkerCount * CallsEach);
    EXPECT_EQ(overlaps, 0);
}

TEST(ThreadTest, DestroyingARunningThreadTerminatesItAndWaits) {
    std::atomic<bool> bodyStarted{false}, bodyEnded{false};
    {
        TTestThread thread([&](TTestThread& self) {
            bodyStarted = true;
            while (!self.Terminated()) Sleep(1);
            bodyEnded = true;
        });
        thread.Start();
        // Destroy it only once the body runs: a thread terminated before that never enters it.
        for (int i = 0; i < 5000 && !bodyStarted; ++i) Sleep(1);
        ASSERT_TRUE(bodyStarted);
    }
    EXPECT_TRUE(bodyEnded);

    std::atomic<bool> ran{false};
    { TTestThread neverStarted([&](TTestThread&) { ran = true; }); }
    EXPECT_FALSE(ran) << "a thread destroyed before its start ran Execute";
}

TEST(ThreadTest, SuspendAndResumeAreCountedLikeThePlatform) {
    // A body that counts until terminated, a millisecond apart.
    auto counting = [](std::atomic<int>& count) {
        return [&count](TTestThread& self) {
            while (!self.Terminated()) {
                ++count;
                Sleep(1);
            }
        };
    };
    // Waits (without a message loop) until count passes atLeast; false: the watchdog ran out.
    auto reaches = [](const std::atomic<int>& count, int atLeast) {
        for (DWORD start = GetTickCount(); count < atLeast; Sleep(1))
            if (GetTickCount() - start > WatchdogMs) return false;
        return true;
    };
    std::atomic<int> ticks{0};
    TTestThread thread(counting(ticks));
    thread.Start();
    EXPECT_FALSE(thread.Suspended());
    // Resume on a thread that is not suspended changes nothing, so the single Suspend below stops
    // it.
    thread.Resume();  // on a running thread: harmless
    thread.Suspend();
    EXPECT_TRUE(thread.Suspended());
    // SuspendThread may return before the thread has stopped; reading its context waits until it has.
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    ASSERT_TRUE(GetThreadContext(thread.Handle(), &context));
    // Taken after the thread is known to have stopped, so any later tick would show.
    const int frozen = ticks;
    // The marker for "no tick came": a twin with the same body, started now, counts to five.
    std::atomic<int> twinTicks{0};
    {
        TTestThread twin(counting(twinTicks));
        twin.Start();
        // The twin counting to five is time in which the suspended thread would have ticked had it
        // run.
        ASSERT_TRUE(reaches(twinTicks, 5));
    }
    EXPECT_EQ(ticks, frozen);
    // Priority is set while suspended and read back before the thread resumes.
    thread.SetPriority(tpLower);
    EXPECT_EQ(thread.Priority(), tpLower);
    thread.SetSuspended(false);
    // Two more ticks show the thread runs again after SetSuspended(false).
    EXPECT_TRUE(reaches(ticks, frozen + 2));
    thread.Terminate();
    thread.WaitFor();
}

TEST(SyncObjsTest, CriticalSectionGuardHoldsItForItsScope) {
    TCriticalSection section;
    auto triedElsewhere = [&] {
        bool entered = false;
        std::thread other([&] {
            // TryEnter on another thread fails while the guard holds the section.
            entered = section.TryEnter();
            if (entered) section.Leave();
        });
        other.join();
        return entered;
    };
    {
        TCriticalSectionGuard guard(section);
        EXPECT_FALSE(triedElsewhere());
        // The section is re-entrant for its owner, but each entry needs its own Leave.
        EXPECT_TRUE(section.TryEnter()) << "the owner may enter again";
        section.Leave();
    }
    // The guard left the section when its scope ended.
    EXPECT_TRUE(triedElsewhere());
}

TEST(SyncObjsTest, SimpleEventResetsAsItWasCreated) {
    struct Case {
        bool manualReset, initialState;
        TWaitResult first, second;
    };
    // A manual-reset event stays signalled after a wait; an auto-reset one drops after the first
    // successful wait, and an unsignalled one times out either way.
    const Case cases[] = {
        {true, true, wrSignaled, wrSignaled},
        {false, true, wrSignaled, wrTimeout},
        {true, false, wrTimeout, wrTimeout},
        {false, false, wrTimeout, wrTimeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "manual " << c.manualReset << ", initial " << c.initialState);
        TSimpleEvent event(c.manualReset, c.initialState);
        EXPECT_EQ(event.WaitFor(0), c.first);
        EXPECT_EQ(event.WaitFor(0), c.second);
        event.SetEvent();
        EXPECT_EQ(event.WaitFor(0), wrSignaled);
        event.ResetEvent();
        // After ResetEvent even a 20 ms wait times out.
        EXPECT_EQ(event.WaitFor(20), wrTimeout);
    }
    TSimpleEvent wake(false, false);
    std::thread setter([&] {
        Sleep(20);
        wake.SetEvent();
    });
    EXPECT_EQ(wake.WaitFor(WatchdogMs), wrSignaled);
    setter.join();
}

TEST(HandleTest, OwnsOneHandleClosesItOnceAndHandsItOver) {
    auto isOpen = [](HANDLE h) {
        DWORD flags = 0;
        // GetHandleInformation fails on a closed handle, which tells whether THandle closed it.
        return GetHandleInformation(h, &flags) != FALSE;
    };
    HANDLE raw = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    {
        THandle first(raw);
        THandle second(std::move(first));
        // A moved-from THandle no longer owns anything, so only the last owner closes the handle.
        EXPECT_FALSE(first.IsValid());
        EXPECT_EQ(second.Get(), raw);
        THandle third;
        third = std::move(second);
        EXPECT_TRUE(isOpen(raw));
    }
    EXPECT_FALSE(isOpen(raw)) << "the last owner did not close it";

    raw = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    {
        THandle owner(raw);
        // Release returns the handle and gives up ownership, so the caller must close it.
        EXPECT_EQ(owner.Release(), raw);
        EXPECT_FALSE(owner.IsValid());
    }
    EXPECT_TRUE(isOpen(raw)) << "Release must hand the handle over unclosed";
    CloseHandle(raw);

    // INVALID_HANDLE_VALUE counts as no handle, like a default-constructed THandle.
    EXPECT_FALSE(THandle(INVALID_HANDLE_VALUE).IsValid());
    EXPECT_FALSE(THandle().IsValid());
}

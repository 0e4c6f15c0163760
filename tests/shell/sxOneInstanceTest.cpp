// tests/shell/sxOneInstanceTest.cpp -- TsxOneInstance on real named mutexes: in-process with a
// thread standing in for the other instance, and across processes with this test program
// started again as the second instance (RunAsSecondInstance)
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "../desktop/ModalDriver.h"
#include "desktop/Application.h"
#include "desktop/Handle.h"
#include "shell/sxOneInstance.h"
#include "sxOneInstanceSecond.h"

namespace {

// Each test gets mutex names of its own, so earlier tests and other runs cannot interfere.
std::string UniqueIdentifier(const char* what) {
    // The process id keeps names apart between runs; for example "first" in process 1234 gives
    // ".sxtest-first-1234", which the guard appends to the title.
    return std::string(".sxtest-") + what + "-" + std::to_string(GetCurrentProcessId());
}

std::string Title() { return Application->Title(); }

// Another instance: a thread that owns the named mutex until it is told to stop.
class TOtherInstance {
public:
    // Both events are unnamed and manual-reset. The constructor returns once the thread signals
    // that it has made the mutex, or after 5000 ms, so the test that follows finds the mutex
    // owned.
    explicit TOtherInstance(const std::string& mutexName) : FStop(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
                                                            FReady(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        FThread = std::thread([this, mutexName] {
            // The thread asks for initial ownership. Ownership belongs to a thread, so the mutex
            // is made, held and released on this one thread rather than the test's.
            THandle mutex(CreateMutexA(nullptr, TRUE, mutexName.c_str()));
            SetEvent(FReady.Get());
            WaitForSingleObject(FStop.Get(), INFINITE);
            ReleaseMutex(mutex.Get());
        });
        WaitForSingleObject(FReady.Get(), 5000);
    }
    // Setting FStop lets the thread release the mutex and close its handle; after join the name is
    // no longer owned by this instance.
    ~TOtherInstance() {
        SetEvent(FStop.Get());
        FThread.join();
    }

private:
    // These are declared before FThread, so the events exist before the thread body can use them
    // and are destroyed only after the joined thread.
    THandle FStop, FReady;
    std::thread FThread;
};

// The open succeeds only while some handle to the named mutex is still open somewhere.
bool MutexExists(const std::string& name) {
    THandle h(OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()));
    return h.IsValid();
}

// True when some thread other than the caller's owns the mutex.
bool OwnedElsewhere(const std::string& name) {
    // The probe runs on a fresh thread because a mutex lets its owner wait again at once; the test
    // thread could not see its own ownership. WAIT_TIMEOUT means another thread owns it. Otherwise
    // the probe took it (abandoned or free) and gives it back. A mutex that does not exist counts
    // as not owned.
    bool owned = false;
    std::thread([&] {
        THandle h(OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str()));
        if (!h.IsValid()) return;
        DWORD wait = WaitForSingleObject(h.Get(), 0);
        owned = wait == WAIT_TIMEOUT;
        if (!owned) ReleaseMutex(h.Get());
    }).join();
    return owned;
}

class sxOneInstanceTest : public testing::Test {
protected:
    // Tests take the instance mutex and change ShowMainForm; both are reset so nothing carries
    // into the next test.
    void TearDown() override {
        ReleaseOneInstanceMutex();
        Application->ShowMainForm = true;
    }
};

class TRecordingGuard : public TsxOneInstance {
public:
    using TsxOneInstance::TsxOneInstance;
    // Counts the calls instead of acting, so a test can check how often the guard asked for
    // activation.
    void ActivatePrevious() override { ++Activations; }
    int Activations = 0;
};

// Handler object for OnShowMessage.
struct TKeepRunning : TObject {
    // Notes the sender and the terminate value the guard proposed, then answers false so the
    // application keeps running.
    void Decide(TObject* sender, bool& terminate) {
        Sender = sender;
        SeenTerminate = terminate;
        terminate = false;
    }
    TObject* Sender = nullptr;
    bool SeenTerminate = false;
};

} // namespace

TEST_F(sxOneInstanceTest, MutexNamesComeFromTitleOrUpperCasedPathWithSlashesForBackslashes) {
    std::string title = Title();
    TsxOneInstance guard(nullptr);
    EXPECT_EQ(title + ".OneInstance.", guard.MutexBaseName());
    // The backslash comes back as a slash: "\\Extra" makes the base name title +
    // "/Extra.OneInstance.".
    guard.SetIdentifier("\\Extra");
    EXPECT_EQ(title + "/Extra.OneInstance.", guard.MutexBaseName());
    guard.SetIdentifier("");
    guard.SetExeNameAsIdentifier(true);
    std::string path = Application->ExeName();
    // Only ASCII a to z are upper-cased here, and every backslash becomes a slash, matching what
    // the guard is expected to build from the path.
    for (char& c : path) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == '\\') c = '/';
    }
    EXPECT_EQ(path + ".OneInstance.", guard.MutexBaseName());

    Application->SetTitle("Sentinox");
    TsxOneInstance product(nullptr);
    EXPECT_EQ("Sentinox.OneInstance.", product.MutexBaseName());
    Application->SetTitle(title);
}

TEST_F(sxOneInstanceTest, FirstInstanceKeepsTheInstanceMutexAndGoesOn) {
    TsxOneInstance guard(nullptr);
    guard.SetIdentifier(UniqueIdentifier("first"));
    std::string base = guard.MutexBaseName();
    // False means no other instance. Afterwards this thread owns the Default mutex, and the
    // CriticalSection lock no longer exists.
    EXPECT_FALSE(guard.CheckInstance());
    EXPECT_TRUE(OwnedElsewhere(base + "Default"));      // owned by this (the test's) thread
    EXPECT_FALSE(MutexExists(base + "CriticalSection"));  // released and closed again
    EXPECT_TRUE(Application->ShowMainForm);
    EXPECT_FALSE(Application->Terminated());

    // Asking again in the same program does not find "another" instance.
    TsxOneInstance again(nullptr);
    // This guard runs on the thread that already owns Default, so its wait succeeds at once and
    // finds no other instance.
    again.SetIdentifier(guard.Identifier());
    EXPECT_FALSE(again.IsAnotherInstance());
    ReleaseOneInstanceMutex();
    EXPECT_FALSE(MutexExists(base + "Default"));
}

TEST_F(sxOneInstanceTest, ACheckBeforeAnyWindowKeepsTheMutexAndTheWindowGuardFindsNoOtherInstance) {
    // CheckOneInstance names its mutexes after the title alone.
    const std::string title = Title();
    // The title is made unique because CheckOneInstance takes its names from the title alone.
    Application->SetTitle(title + UniqueIdentifier("body"));
    TsxOneInstance windowGuard(nullptr);
    const std::string instanceMutex = windowGuard.MutexBaseName() + "Default";

    EXPECT_FALSE(CheckOneInstance());
    EXPECT_TRUE(OwnedElsewhere(instanceMutex));
    // The main window's guard tests again once the window is loaded, in the same thread, while
    // a newcomer's test holds the lock mutex: that is no other instance for the one that runs.
    THandle newcomersLock(CreateMutexA(nullptr, FALSE, (windowGuard.MutexBaseName() + "CriticalSection").c_str()));
    EXPECT_FALSE(windowGuard.CheckInstance());
    EXPECT_TRUE(OwnedElsewhere(instanceMutex)) << "the second test gave the first instance's ownership away";
    EXPECT_TRUE(Application->ShowMainForm);
    EXPECT_FALSE(Application->Terminated());
    Application->SetTitle(title);
}

TEST_F(sxOneInstanceTest, AnotherOwnerOfTheInstanceMutexMeansAnotherInstance) {
    TsxOneInstance guard(nullptr);
    guard.SetIdentifier(UniqueIdentifier("other"));
    TOtherInstance other(guard.MutexBaseName() + "Default");
    EXPECT_TRUE(guard.IsAnotherInstance());
}

TEST_F(sxOneInstanceTest, LockMutexAlreadyPresentMeansAnotherInstanceStarting) {
    TsxOneInstance guard(nullptr);
    guard.SetIdentifier(UniqueIdentifier("lock"));
    // The lock is only created, never owned. Its presence alone counts as another instance
    // starting, and the guard then does not create the Default mutex.
    THandle lock(CreateMutexA(nullptr, FALSE, (guard.MutexBaseName() + "CriticalSection").c_str()));
    EXPECT_TRUE(guard.IsAnotherInstance());
    EXPECT_FALSE(MutexExists(guard.MutexBaseName() + "Default"));
}

TEST_F(sxOneInstanceTest, AbandonedInstanceMutexIsTakenOver) {
    TsxOneInstance guard(nullptr);
    guard.SetIdentifier(UniqueIdentifier("abandoned"));
    std::string name = guard.MutexBaseName() + "Default";
    HANDLE kept = nullptr;
    // A first instance that died holding the mutex; our handle keeps the object alive.
    std::thread([&] { kept = CreateMutexA(nullptr, TRUE, name.c_str()); }).join();
    THandle keep(kept);
    EXPECT_FALSE(guard.IsAnotherInstance());
    EXPECT_TRUE(OwnedElsewhere(name));
}

TEST_F(sxOneInstanceTest, DesigningGuardNeverReportsAnotherInstance) {
    TComponent designer(nullptr);
    designer.SetDesigning(true);
    auto* guard = new TsxOneInstance(&designer);
    guard->SetIdentifier(UniqueIdentifier("design"));
    TOtherInstance other(guard->MutexBaseName() + "Default");
    EXPECT_FALSE(guard->IsAnotherInstance());
    EXPECT_FALSE(guard->CheckInstance());
}

TEST_F(sxOneInstanceTest, HandlerThatKeepsRunningRestoresShowMainFormAndStillActivates) {
    TRecordingGuard guard(nullptr);
    guard.SetIdentifier(UniqueIdentifier("handler"));
    guard.SetShowMessage(true);
    TKeepRunning handler;
    guard.SetOnShowMessage(TsxOneInstanceShowMessage(&handler, &TKeepRunning::Decide));
    TOtherInstance other(guard.MutexBaseName() + "Default");
    // The handler got terminate true and answered false, so the application is not terminated,
    // ShowMainForm is back on and activation still ran once.
    EXPECT_TRUE(guard.CheckInstance());
    EXPECT_EQ(&guard, handler.Sender);
    EXPECT_TRUE(handler.SeenTerminate);
    EXPECT_EQ(1, guard.Activations);
    EXPECT_TRUE(Application->ShowMainForm);
    EXPECT_FALSE(Application->Terminated());

    guard.SetActivatePrevInstance(false);
    // With activation off, the count stays 1. ShowMainForm returns to the false it held before the
    // check.
    Application->ShowMainForm = false;    // a remembered False comes back as False
    EXPECT_TRUE(guard.CheckInstance());
    EXPECT_EQ(1, guard.Activations);
    EXPECT_FALSE(Application->ShowMainForm);
}

TEST_F(sxOneInstanceTest, NoticeShowsTheBuiltInTextUnderTheApplicationTitle) {
    std::string title = Title();
    Application->SetTitle("Sentinox");
    struct { const char* Message; const char* Expected; } cases[] = {
        {"", "Application \"Sentinox\" is already running."},
        {"Only one, please.", "Only one, please."},
    };
    for (const auto& c : cases) {
        TsxOneInstance guard(nullptr);
        guard.SetMessage(c.Message);
        std::string caption, text;
        bool hasOk = false;
        // The driver runs while the box is modal, returning false until it finds the dialog by
        // class and caption. It reads the caption, the message text and the OK button, then posts
        // IDOK to close the box.
        sxtest::TModalDriver driver([&] {
            HWND box = sxtest::FindThreadWindow("#32770", "Sentinox");
            if (!box) return false;
            caption = sxtest::WindowText(box);
            text = sxtest::WindowText(GetDlgItem(box, 0xFFFF));
            hasOk = GetDlgItem(box, IDOK) != nullptr;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return true;
        });
        guard.ShowAlreadyRunning();
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ("Sentinox", caption);
        EXPECT_EQ(c.Expected, text);
        EXPECT_TRUE(hasOk);
    }
    Application->SetTitle(title);
}

TEST_F(sxOneInstanceTest, SecondProcessEndsAndBringsTheFirstForward) {
    std::string identifier = UniqueIdentifier("process");
    TsxOneInstance first(nullptr);
    first.SetIdentifier(identifier);
    // The first guard must own Default before the child starts, or the child would find no other
    // instance.
    ASSERT_FALSE(first.CheckInstance());

    // The first instance's application window, minimised: the second must restore it.
    HWND app = Application->Handle();
    // Minimised, so the test can see whether the second instance restores it.
    ShowWindow(app, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(app));

    // The child runs RunAsSecondInstance with the same identifier and therefore the same mutex
    // names.
    std::string commandLine =
        "\"" + Application->ExeName() + "\" " + SecondInstanceSwitch + " " + identifier;
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ASSERT_TRUE(started);
    THandle process(pi.hProcess), thread(pi.hThread);
    // Serve our messages while waiting: showing our window from another process goes through our queue.
    bool ended = sxtest::PumpUntil([&] { return WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0; }, 30000);
    ASSERT_TRUE(ended);
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    // Found plus terminated with ShowMainForm off gives 1 | 2 = 3; a 7 would mean ShowMainForm
    // stayed on.
    EXPECT_EQ(1u | 2u, code) << "1 found, 2 terminated, 4 ShowMainForm still on";
    // The restore can arrive after the child has ended, so messages are pumped until the window is
    // no longer iconic.
    EXPECT_TRUE(sxtest::PumpUntil([&] { return !IsIconic(app); })) << "the first instance's window stayed minimised";
    ShowWindow(app, SW_HIDE);
}

int RunAsSecondInstance(const char* identifier) {
    TsxOneInstance guard(nullptr);
    guard.SetIdentifier(identifier);
    // The bits add up: another instance found, the application terminated and ShowMainForm off
    // give 3. No other instance with nothing changed gives 0 | 4 = 4.
    int code = guard.CheckInstance() ? 1 : 0;
    if (Application->Terminated()) code |= 2;
    if (Application->ShowMainForm) code |= 4;
    return code;
}

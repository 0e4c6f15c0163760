// tests/shell/sxRegistryMonitorTest.cpp -- TsxRegistryMonitor on real keys under
// HKCU\Software\SentinoxTest\<test>, written by reg.exe in another process and by this one
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "desktop/Application.h"
#include "desktop/Classes.h"
#include "desktop/DescriptionReader.h"
#include "desktop/SyncObjs.h"
#include "shell/MonitorClasses.h"
#include "shell/sxRegistryMonitor.h"
#include "sxMonitorTestSupport.h"

using namespace sxtest;

namespace {

class RegistryMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FKeyPath = std::string("Software\\SentinoxTest\\") + info->name() + "_" + std::to_string(GetCurrentProcessId());
        SHDeleteKeyA(HKEY_CURRENT_USER, FKeyPath.c_str());
        CreateKey(FKeyPath);
        FMonitor = std::make_unique<TsxRegistryMonitor>(nullptr);
        FMonitor->SetRootKey(rrkCurrentUser);
        FMonitor->SetRegistryKey(FKeyPath);
        FProbe.Idle = [this] { return FMonitor ? FMonitor->IdleCount() : 0u; };
    }
    void TearDown() override {
        FMonitor.reset();
        SHDeleteKeyA(HKEY_CURRENT_USER, FKeyPath.c_str());
        for (int mark = 1; mark <= FMarks; ++mark) SHDeleteKeyA(HKEY_CURRENT_USER, MarkPath(mark).c_str());
    }

    static void CreateKey(const std::string& path) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void SetValue(const std::string& path, const std::string& name, const std::string& data) {
        ASSERT_EQ(SHSetValueA(HKEY_CURRENT_USER, path.c_str(), name.c_str(), REG_SZ, data.c_str(),
                              static_cast<DWORD>(data.size() + 1)),
                  ERROR_SUCCESS);
    }
    // reg.exe in a process of its own, as an intruder writes.
    static std::string RegAdd(const std::string& path, const std::string& name, const std::string& data) {
        return "reg.exe add \"HKCU\\" + path + "\" /v " + name + " /d \"" + data + "\" /f";
    }
    static std::string RegAddKey(const std::string& path) { return "reg.exe add \"HKCU\\" + path + "\" /f"; }
    static std::string RegDelete(const std::string& path) { return "reg.exe delete \"HKCU\\" + path + "\" /f"; }
    static int ValueCount(const std::string& path) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
        DWORD values = 0;
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(key);
        return static_cast<int>(values);
    }

    std::string MarkPath(int mark) const { return FKeyPath + "_mark" + std::to_string(mark); }

    void Activate() {
        FMonitor->SetOnChange(FProbe.Method());
        FMonitor->SetActive(true);
        ASSERT_TRUE(FMonitor->IsWatching());
        ASSERT_TRUE(WaitArmed(*FMonitor));
    }
    // The reports change brings; the worker must be idle, with nothing pending, before it. A
    // registry notification is signalled before the call that changes the registry returns, so
    // change is made in this process, serving no messages. A change that makes or deletes a
    // key (keyChange) wakes the worker by itself, through the root notification; any other is
    // followed by a key made elsewhere under the root, which wakes it unreported. Once the
    // worker has been idle again, it has delivered all that change signalled.
    int ReportsOf(const std::function<void()>& change, bool keyChange = false) {
        const int seen = FProbe.Count;
        const unsigned idle = FMonitor->IdleCount();
        change();
        if (!keyChange) CreateKey(MarkPath(++FMarks));
        EXPECT_TRUE(WaitIdleAfter(*FMonitor, idle)) << "the worker was not idle again";
        return FProbe.Count - seen;
    }
    // Waits for a report beyond seen, then until the worker has been idle again after the last
    // one; the reports beyond seen. All that was signalled before that report returned is in.
    int ReportsAfter(int seen) {
        EXPECT_TRUE(FProbe.WaitBeyond(seen));
        EXPECT_TRUE(WaitIdleAfter(*FMonitor, FProbe.IdleAtLastCall)) << "the worker was not idle again";
        return FProbe.Count - seen;
    }

    std::string FKeyPath;
    int FMarks = 0;
    TChangeProbe FProbe;
    std::unique_ptr<TsxRegistryMonitor> FMonitor;
};

TEST_F(RegistryMonitorTest, AValueWrittenByAnotherProcessIsReportedOnTheGuiThread) {
    Activate();
    ASSERT_EQ(RunProcess(RegAdd(FKeyPath, "Intruder", "C:\\bad\\bad.exe")), 0);
    ASSERT_TRUE(FProbe.WaitBeyond(0));
    EXPECT_EQ(FProbe.Thread.load(), GetCurrentThreadId());
}

TEST_F(RegistryMonitorTest, AValueWrittenByThisProcessIsReported) {
    Activate();
    SetValue(FKeyPath, "Own", "x");
    EXPECT_TRUE(FProbe.WaitBeyond(0));
}

// The protection handler removes one black-listed value per call; a value deleted or written
// while it runs must bring another call, or the key keeps an intruder.
TEST_F(RegistryMonitorTest, ChangesMadeWhileAHandlerRunsAreReportedAgain) {
    FProbe.Action = [&] {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, FKeyPath.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
        char name[256];
        DWORD length = sizeof(name);
        if (RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            RegDeleteValueA(key, name);
        RegCloseKey(key);
    };
    Activate();
    for (const char* name : {"First", "Second", "Third"}) SetValue(FKeyPath, name, "C:\\bad\\bad.exe");
    EXPECT_TRUE(PumpUntil([&] { return ValueCount(FKeyPath) == 0; }));
    EXPECT_GE(FProbe.Count.load(), 3);
}

TEST_F(RegistryMonitorTest, AChangeFromAnotherProcessDuringTheHandlerIsReportedAgain) {
    bool first = true;
    FProbe.Action = [&] {
        if (!first) return;
        first = false;
        EXPECT_EQ(RunProcess(RegAdd(FKeyPath, "Late", "late")), 0);
    };
    Activate();
    SetValue(FKeyPath, "Early", "early");
    EXPECT_TRUE(FProbe.WaitBeyond(1));
}

TEST_F(RegistryMonitorTest, AChangeIsDeliveredWhileAMessageBoxIsOpen) {
    const std::string caption = "Sentinox monitor test " + std::to_string(GetCurrentProcessId());
    bool boxWasOpen = false;
    FProbe.Action = [&] {
        HWND box = FindWindowA("#32770", caption.c_str());
        boxWasOpen = box != nullptr;
        if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
    };
    Activate();
    THandle writer;
    // The write starts once the box runs its own modal loop.
    std::thread intruder([&] {
        DWORD start = GetTickCount();
        while (!FindWindowA("#32770", caption.c_str()) && GetTickCount() - start < WatchdogMs) Sleep(10);
        writer = StartProcess(RegAdd(FKeyPath, "WhileModal", "x"));
    });
    TSimpleEvent boxClosed;
    std::thread watchdog([&] {
        if (boxClosed.WaitFor(WatchdogMs + 1000) == wrTimeout)
            if (HWND box = FindWindowA("#32770", caption.c_str())) PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    });
    int answer = MessageBoxA(nullptr, "Waiting for a registry change", caption.c_str(), MB_OKCANCEL);
    boxClosed.SetEvent();
    watchdog.join();
    intruder.join();
    if (writer.IsValid()) WaitForSingleObject(writer.Get(), WatchdogMs);
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(boxWasOpen);
}

TEST_F(RegistryMonitorTest, TheKeyDeletedAndMadeAgainIsReportedOnceEachWay) {
    const std::string watched = FKeyPath + "\\Watched";
    CreateKey(watched);
    FMonitor->SetRegistryKey(watched);
    Activate();
    ASSERT_EQ(RunProcess(RegDelete(watched)), 0);
    EXPECT_EQ(ReportsAfter(0), 1);
    ASSERT_EQ(RunProcess(RegAddKey(watched)), 0);
    EXPECT_EQ(ReportsAfter(1), 1);
    // Watched again once it is back.
    EXPECT_EQ(ReportsOf([&] { SetValue(watched, "Again", "y"); }), 1);
}

TEST_F(RegistryMonitorTest, AKeyMissingAtActivationIsReportedOnceWhenCreatedThenWatched) {
    const std::string later = FKeyPath + "\\Later";
    FMonitor->SetRegistryKey(later);
    Activate();
    EXPECT_EQ(ReportsOf([&] { SetValue(FKeyPath, "Unrelated", "x"); }), 0);
    EXPECT_EQ(ReportsOf([&] { CreateKey(FKeyPath + "\\Other"); }, true), 0);
    CreateKey(later);
    EXPECT_EQ(ReportsAfter(0), 1);
    EXPECT_EQ(ReportsOf([&] { SetValue(later, "Value", "x"); }), 1);
}

TEST_F(RegistryMonitorTest, AKeyCreatedElsewhereUnderTheRootReportsNothing) {
    const std::string elsewhere = FKeyPath + "_Elsewhere";
    Activate();
    EXPECT_EQ(ReportsOf([&] { CreateKey(elsewhere); }, true), 0);
    EXPECT_EQ(ReportsOf([&] { SHDeleteKeyA(HKEY_CURRENT_USER, elsewhere.c_str()); }, true), 0);
}

TEST_F(RegistryMonitorTest, WatchSubTreeDecidesWhetherValuesOfSubkeysCount) {
    const std::string sub = FKeyPath + "\\Sub";
    CreateKey(sub);
    for (bool subTree : {false, true}) {
        SCOPED_TRACE(subTree ? "WatchSubTree" : "key only");
        FMonitor->SetWatchSubTree(subTree);
        Activate();
        EXPECT_EQ(ReportsOf([&] { SetValue(sub, "Deep", subTree ? "b" : "a"); }), subTree ? 1 : 0);
        // A subkey added to the key itself counts either way (REG_NOTIFY_CHANGE_NAME).
        EXPECT_EQ(ReportsOf([&] { CreateKey(FKeyPath + (subTree ? "\\NewB" : "\\NewA")); }, true), 1);
    }
}

TEST_F(RegistryMonitorTest, NotifyFiltersChooseWhatIsReported) {
    struct TCase {
        const char* Name;
        TsxRegistryMonitorFilters Filters;
        int ValueReports, SubkeyReports;
    };
    FMonitor->SetWatchSubTree(false);
    Activate();
    for (const TCase& c : {TCase{"subkeys", rmfSubTreeChange, 0, 1}, TCase{"values", rmfValueChange, 1, 0}}) {
        SCOPED_TRACE(c.Name);
        FMonitor->SetNotifyFilters(c.Filters);
        ASSERT_TRUE(WaitArmed(*FMonitor));
        EXPECT_EQ(ReportsOf([&] { SetValue(FKeyPath, std::string("Value_") + c.Name, "x"); }), c.ValueReports);
        EXPECT_EQ(ReportsOf([&] { CreateKey(FKeyPath + "\\Sub_" + c.Name); }, true), c.SubkeyReports);
    }
}

TEST_F(RegistryMonitorTest, ChangingTheKeyRestartsOnTheNewKey) {
    const std::string other = FKeyPath + "_Other";
    CreateKey(other);
    Activate();
    FMonitor->SetRegistryKey(other);
    EXPECT_TRUE(FMonitor->IsWatching());
    ASSERT_TRUE(WaitArmed(*FMonitor));
    EXPECT_EQ(ReportsOf([&] { SetValue(FKeyPath, "Old", "x"); }), 0);
    EXPECT_EQ(ReportsOf([&] { SetValue(other, "New", "x"); }), 1);
    SHDeleteKeyA(HKEY_CURRENT_USER, other.c_str());
}

// HKCU is one key in every registry view: a monitor in the 64-bit or 32-bit view watches it
// as the process's own view does, and choosing the view restarts the worker on it.
TEST_F(RegistryMonitorTest, AKeyIsWatchedInTheRegistryViewChosen) {
    for (REGSAM view : {REGSAM(KEY_WOW64_64KEY), REGSAM(KEY_WOW64_32KEY)}) {
        FMonitor->SetRegistryView(view);
        Activate();
        EXPECT_EQ(FMonitor->RegistryView(), view);
        EXPECT_EQ(ReportsOf([&] { SetValue(FKeyPath, "Viewed", std::to_string(view)); }), 1) << view;
    }
}

TEST_F(RegistryMonitorTest, NoWorkerRunsWithoutAHandlerUntilOneIsAssigned) {
    FMonitor->SetActive(true);
    EXPECT_FALSE(FMonitor->IsWatching());
    FMonitor->SetOnChange(FProbe.Method());
    EXPECT_TRUE(FMonitor->IsWatching());
    ASSERT_TRUE(WaitArmed(*FMonitor));
    SetValue(FKeyPath, "Late", "x");
    EXPECT_TRUE(FProbe.WaitBeyond(0));
}

// The window that owns the handler may be freed while a change waits for the GUI thread.
TEST_F(RegistryMonitorTest, AChangeWaitingWhenTheMonitorStopsOrIsFreedNeverReachesTheHandler) {
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "freed" : "made inactive");
        Activate();
        // The call served delivers for a monitor that stopped: the handler stays silent.
        StopWhileADeliveryWaits(FMonitor, freed, [&] { SetValue(FKeyPath, freed ? "Freed" : "Inactive", "x"); });
        EXPECT_EQ(FProbe.Count.load(), 0);
    }
}

TEST_F(RegistryMonitorTest, AHandlerExceptionIsShownAndWatchingGoesOn) {
    TErrorCatcher errors;
    FProbe.Action = [] { throw Exception("handler failed"); };
    Activate();
    SetValue(FKeyPath, "One", "x");
    EXPECT_TRUE(FProbe.WaitBeyond(0));
    SetValue(FKeyPath, "Two", "x");
    EXPECT_TRUE(FProbe.WaitBeyond(1));
    EXPECT_GE(errors.Count(), 2);
}

// ---- read from a window description ----

class TMonitorHost : public TComponent {
public:
    using TComponent::TComponent;
    void monChange() { Probe.Changed(); }
    TChangeProbe Probe;
};

TEST_F(RegistryMonitorTest, ActiveFromADescriptionStartsOnlyInTheLoadStep) {
    FMonitor->BeginLoading();
    FMonitor->SetOnChange(FProbe.Method());
    FMonitor->SetActive(true);
    EXPECT_FALSE(FMonitor->IsWatching());
    FMonitor->Loaded();
    EXPECT_TRUE(FMonitor->IsWatching());
}

TEST_F(RegistryMonitorTest, ADescriptionSetsEveryPropertyAndBindsTheHandler) {
    RegisterMonitorClasses();
    if (!FindClassInfo("TMonitorHost"))
        TClassRegistration<TMonitorHost>("TMonitorHost", "TComponent").Handler("monChange", &TMonitorHost::monChange);
    TMonitorHost host(nullptr);
    LoadDescription(&host, RequireClassInfo("TMonitorHost"),
                    "object host: TMonitorHost\n"
                    "  object mon: TsxRegistryMonitor\n"
                    "    Active = True\n"
                    "    RegistryKey = '" + FKeyPath + "'\n"
                    "    RootKey = rrkCurrentUser\n"
                    "    NotifyFilters = [rmfSubTreeChange, rmfAttributeChange, rmfValueChange]\n"
                    "    WatchSubTree = False\n"
                    "    OnChange = monChange\n"
                    "  end\n"
                    "end\n");
    auto* mon = dynamic_cast<TsxRegistryMonitor*>(host.FindComponent("mon"));
    ASSERT_NE(mon, nullptr);
    EXPECT_EQ(mon->RegistryKey(), FKeyPath);
    EXPECT_EQ(mon->NotifyFilters(), unsigned(rmfSubTreeChange | rmfAttributeChange | rmfValueChange));
    EXPECT_FALSE(mon->WatchSubTree());
    ASSERT_TRUE(mon->IsWatching());
    ASSERT_TRUE(WaitArmed(*mon));
    SetValue(FKeyPath, "Described", "x");
    EXPECT_TRUE(host.Probe.WaitBeyond(0));

    TMonitorHost bad(nullptr);
    EXPECT_THROW(LoadDescription(&bad, RequireClassInfo("TMonitorHost"),
                                 "object bad: TMonitorHost\n"
                                 "  object mon: TsxRegistryMonitor\n"
                                 "    NotifyFilters = [rmfEverything]\n"
                                 "  end\n"
                                 "end\n"),
                 EDescriptionError);
}

}  // namespace

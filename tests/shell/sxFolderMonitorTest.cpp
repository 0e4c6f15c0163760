// tests/shell/sxFolderMonitorTest.cpp -- TsxFolderMonitor on a folder of its own under %TEMP%,
// with files made by cmd.exe in another process and by this one
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>

#include "desktop/Application.h"
#include "shell/sxFolderMonitor.h"
#include "sxMonitorTestSupport.h"

using namespace sxtest;

namespace {

class FolderMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof(temp), temp);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FFolder = std::string(temp) + "SentinoxTest_" + info->name() + "_" + std::to_string(GetCurrentProcessId());
        RemoveFolder();
        ASSERT_TRUE(CreateDirectoryA(FFolder.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((FFolder + "\\sub").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((FFolder + "\\sub\\inner").c_str(), nullptr));
        FMonitor = std::make_unique<TsxFolderMonitor>(nullptr);
        FMonitor->SetFolder(FFolder);
    }
    void TearDown() override {
        FMonitor.reset();
        RemoveFolder();
    }
    void RemoveFolder() {
        std::string from = FFolder + '\0';
        SHFILEOPSTRUCTA operation = {};
        operation.wFunc = FO_DELETE;
        operation.pFrom = from.c_str();
        operation.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
        SHFileOperationA(&operation);
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SetFilePointer(file, 0, nullptr, FILE_END);
        DWORD written = 0;
        ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    static void MakeEmptyFile(const std::string& path) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        CloseHandle(file);
    }
    // cmd.exe in a process of its own, as an intruder drops a file.
    static std::string EchoTo(const std::string& path) { return "cmd.exe /c echo intruder > \"" + path + "\""; }

    void Activate() {
        FMonitor->SetOnChange(FProbe.Method());
        FMonitor->SetActive(true);
        ASSERT_TRUE(FMonitor->IsWatching());
        ASSERT_TRUE(WaitArmed(*FMonitor));
    }
    // Whether change is reported. Under Wine the file system's notifications reach the watchers
    // some time after the call that changed it, and a folder notification gathers all changes
    // until the worker re-arms it, so change is made inside the report of trigger (a change the
    // monitor reports once): the worker has re-armed by then and waits for that report to
    // return. A notification of the test's own on witnessFolder, which only change touches,
    // then shows that the platform has handed change to every watcher; once the worker has
    // been idle again after that report, it has delivered whatever change signalled.
    bool Reported(const std::function<void()>& trigger, const std::string& witnessFolder, DWORD witnessFilter,
                  const std::function<void()>& change) {
        int seen = -1;
        unsigned idle = 0;
        bool witnessed = false;
        FProbe.Action = [&] {
            if (seen >= 0) return;
            seen = FProbe.Count;
            idle = FMonitor->IdleCount();
            HANDLE witness = FindFirstChangeNotificationA(witnessFolder.c_str(), FALSE, witnessFilter);
            if (witness == INVALID_HANDLE_VALUE) return;
            change();
            witnessed = WaitForSingleObject(witness, WatchdogMs) == WAIT_OBJECT_0;
            FindCloseChangeNotification(witness);
        };
        trigger();
        bool idleAgain = PumpUntil([&] { return seen >= 0 && FMonitor->IdleCount() > idle; });
        FProbe.Action = nullptr;
        EXPECT_TRUE(idleAgain) << "the trigger was not reported, or the worker not idle again";
        EXPECT_TRUE(witnessed) << "the change was not seen";
        return FProbe.Count > seen;
    }
    // Each call makes another empty file in folder.
    std::function<void()> FileMaker(const std::string& folder) {
        return [=, this] { MakeEmptyFile(folder + "\\file" + std::to_string(++FMade)); };
    }
    static std::function<void()> FolderMaker(const std::string& path) {
        return [=] { ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path; };
    }

    std::string FFolder;
    int FMade = 0;
    TChangeProbe FProbe;
    std::unique_ptr<TsxFolderMonitor> FMonitor;
};

TEST_F(FolderMonitorTest, AFileMadeByAnotherProcessIsReportedOnTheGuiThread) {
    Activate();
    ASSERT_EQ(RunProcess(EchoTo(FFolder + "\\bad.exe")), 0);
    ASSERT_TRUE(FProbe.WaitBeyond(0));
    EXPECT_EQ(FProbe.Thread.load(), GetCurrentThreadId());
}

// A subfolder there before the activation and one made after it. The triggers, a file and
// a folder made in the folder itself, are reported either way.
TEST_F(FolderMonitorTest, WatchSubTreeDecidesWhetherSubfoldersCount) {
    const std::string inner = FFolder + "\\sub\\inner";
    for (bool subTree : {true, false}) {
        SCOPED_TRACE(subTree ? "WatchSubTree" : "folder only");
        FMonitor->SetWatchSubTree(subTree);
        Activate();
        EXPECT_EQ(Reported(FileMaker(FFolder), inner, FILE_NOTIFY_CHANGE_FILE_NAME, FileMaker(inner)), subTree);
        const std::string fresh = FFolder + (subTree ? "\\fresh1" : "\\fresh0");
        EXPECT_EQ(Reported(FolderMaker(fresh), fresh, FILE_NOTIFY_CHANGE_FILE_NAME, FileMaker(fresh)), subTree);
    }
}

TEST_F(FolderMonitorTest, FoldersMadeAfterActivationAreWatchedToo) {
    Activate();
    // Each folder is watched once its making has been reported (that is when Wine adds it).
    const std::string made = FFolder + "\\sub\\made";
    ASSERT_TRUE(CreateDirectoryA(made.c_str(), nullptr));
    ASSERT_TRUE(FProbe.WaitBeyond(0));
    ASSERT_TRUE(CreateDirectoryA((made + "\\deeper").c_str(), nullptr));
    ASSERT_TRUE(FProbe.WaitBeyond(1));
    ASSERT_EQ(RunProcess(EchoTo(made + "\\deeper\\late.exe")), 0);
    EXPECT_TRUE(FProbe.WaitBeyond(2));
}

// Each filter is tried on three changes in the subfolder "sub": a write to a file there, a new
// empty file and a new folder. Its trigger is the kind of change it reports, made in the folder
// itself.
TEST_F(FolderMonitorTest, NotifyFiltersChooseWhatIsReported) {
    const std::string sub = FFolder + "\\sub";
    WriteFile(sub + "\\existing.txt", "old");
    WriteFile(FFolder + "\\trigger.txt", "old");
    // Each call makes another folder in folder.
    auto folderMaker = [&](const std::string& folder) {
        return [=, this] { FolderMaker(folder + "\\folder" + std::to_string(++FMade))(); };
    };
    auto writer = [](const std::string& path) { return [=] { WriteFile(path, "more"); }; };
    struct TCase {
        const char* Name;
        TFolderMonitorFilters Filters;
        std::function<void()> Trigger;
        bool WriteReported, FileReported, FolderReported;
    };
    const TCase cases[] = {
        {"file names", fmfFileNameChange, FileMaker(FFolder), false, true, false},
        {"folder names", fmfDirNameChange, folderMaker(FFolder), false, false, true},
        {"last write", fmfWriteChange, writer(FFolder + "\\trigger.txt"), true, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FMonitor->SetNotifyFilters(c.Filters);
        Activate();
        EXPECT_EQ(Reported(c.Trigger, sub, FILE_NOTIFY_CHANGE_LAST_WRITE, writer(sub + "\\existing.txt")),
                  c.WriteReported);
        EXPECT_EQ(Reported(c.Trigger, sub, FILE_NOTIFY_CHANGE_FILE_NAME, FileMaker(sub)), c.FileReported);
        EXPECT_EQ(Reported(c.Trigger, sub, FILE_NOTIFY_CHANGE_DIR_NAME, folderMaker(sub)), c.FolderReported);
    }
}

TEST_F(FolderMonitorTest, AFileMadeWhileTheHandlerRunsIsReportedAgain) {
    bool first = true;
    FProbe.Action = [&] {
        if (!first) return;
        first = false;
        EXPECT_EQ(RunProcess(EchoTo(FFolder + "\\second.exe")), 0);
    };
    Activate();
    WriteFile(FFolder + "\\first.exe", "x");
    EXPECT_TRUE(FProbe.WaitBeyond(1));
}

TEST_F(FolderMonitorTest, AMissingFolderEndsTheWorkerAndAnotherFolderStartsAgain) {
    FMonitor->SetFolder(FFolder + "\\missing");
    FMonitor->SetOnChange(FProbe.Method());
    FMonitor->SetActive(true);
    EXPECT_TRUE(PumpUntil([&] { return !FMonitor->IsWatching(); }));
    // The component forgets the worker that freed itself and starts a fresh one.
    FMonitor->SetFolder(FFolder);
    EXPECT_TRUE(FMonitor->IsWatching());
    ASSERT_TRUE(WaitArmed(*FMonitor));
    WriteFile(FFolder + "\\found.exe", "x");
    EXPECT_TRUE(FProbe.WaitBeyond(0));
}

TEST_F(FolderMonitorTest, ABlankFolderWatchesTheCurrentDirectory) {
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof(previous), previous);
    ASSERT_TRUE(SetCurrentDirectoryA((FFolder + "\\sub").c_str()));
    FMonitor->SetFolder(" \t");
    FMonitor->SetWatchSubTree(false);
    Activate();
    SetCurrentDirectoryA(previous);
    WriteFile(FFolder + "\\sub\\here.exe", "x");
    EXPECT_TRUE(FProbe.WaitBeyond(0));
}

TEST_F(FolderMonitorTest, NoWorkerRunsWithoutAHandler) {
    FMonitor->SetActive(true);
    EXPECT_FALSE(FMonitor->IsWatching());
}

// Protection must not end silently because one reaction failed.
TEST_F(FolderMonitorTest, AHandlerExceptionIsShownAndWatchingGoesOn) {
    TErrorCatcher errors;
    FProbe.Action = [] { throw Exception("Couldn't create a directory for the trashcan."); };
    Activate();
    WriteFile(FFolder + "\\one.exe", "x");
    EXPECT_TRUE(FProbe.WaitBeyond(0));
    WriteFile(FFolder + "\\two.exe", "x");
    EXPECT_TRUE(FProbe.WaitBeyond(1));
    EXPECT_GE(errors.Count(), 2);
    EXPECT_EQ(errors.LastMessage(), "Couldn't create a directory for the trashcan.");
    EXPECT_TRUE(FMonitor->IsWatching());
}

TEST_F(FolderMonitorTest, AChangeWaitingWhenTheMonitorStopsOrIsFreedNeverReachesTheHandler) {
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "freed" : "made inactive");
        Activate();
        // The call served delivers for a monitor that stopped: the handler stays silent.
        const std::string file = FFolder + (freed ? "\\freed.exe" : "\\inactive.exe");
        StopWhileADeliveryWaits(FMonitor, freed, [&] { WriteFile(file, "x"); });
        EXPECT_EQ(FProbe.Count.load(), 0);
    }
}

}  // namespace

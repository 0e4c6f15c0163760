// tests/updater/MainTest.cpp -- Tmain: the window that shows the update cycle
//
// The cycle itself is tested with scripted answers (UpdateCycleTest.cpp); here the window runs
// it as the program does, against a loopback update server, and every message window and
// engine question is read and answered from a timer, as a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Varnel2/Varnel2.h"
#include "desktop/Label.h"
#include "desktop/PageControl.h"
#include "process/Kill.h"
#include "shared/OwnProgram.h"
#include "shared/UiDirectories.h"
#include "shared/UserFiles.h"
#include "tests/desktop/ModalDriver.h"
#include "tests/shared/HttpTestServer.h"
#include "tests/shared/ProxySetting.h"
#include "tests/shared/TestFiles.h"
#include "tests/zip/ZipBuilder.h"
#include "shared/HttpFetch.h"
#include "tests/updater/UpdaterTexts.h"
#include "updater/Main.h"
#include "updater/MainProgram.h"
#include "updater/UpdateNumbers.h"

namespace {

using namespace testfiles;
using namespace updatertexts;
constexpr int MessageTextId = 0xFFFF;
constexpr DWORD FlowTimeoutMs = 9000;    // below the modal driver's watchdog

class UpdaterWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Folder = FreshTempFolder("sxupdater");
        Settings = UserFileName(TUiDirectories(nullptr).Personal(), UserName(), TUserFile::Settings);
        WriteFile(Settings, "[application]\r\nversion=3.0.6\r\nupdate=5\r\n");
        WriteFile(Folder + "old.txt", "old contents");
        // The main program the updater stops and starts: a window with a message loop.
        ASSERT_TRUE(CopyFileA((OwnProgramFolder() + "sxprobe.exe").c_str(), (Folder + MainProgramName).c_str(), FALSE));
    }
    void TearDown() override {
        Kill(MainProgramName);
        RemoveTree(Folder);
        DeleteFileA(Settings.c_str());
    }

    // Runs the updater from its first activation to its end (or the timeout); every message
    // window is answered IDOK, every engine question IDYES.
    void RunUpdater() {
        Tmain form(nullptr);
        form.SetProgramFolder(Folder);
        HWND last = nullptr;
        sxtest::TModalDriver driver([&] {
            HWND box = sxtest::FindThreadWindow("#32770");
            if (!box || box == last) return false;
            last = box;
            const std::string text = sxtest::WindowText(GetDlgItem(box, MessageTextId));
            Boxes.push_back(text);
            const int id = text.rfind("Overwrite", 0) == 0 ? IDYES : IDOK;
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
            return false;
        });
        form.SetVisible(true);
        form.FormActivate(&form);   // whether or not showing activated it: one start only
        Ended = sxtest::PumpUntil([&] { return form.MayClose(); }, FlowTimeoutMs);
        WindowClosed = !IsWindowVisible(form.WindowHandle());
        ArrowTop = form.pos->Top();
        ProgressMax = form.progr->Max();
        ProgressPosition = form.progr->Position();
        Requests = Server.Requests().size();
        // Activated again after its end (a message window closing, the user switching back): a
        // download it started would be registered as the call returns.
        form.FormActivate(&form);
        StartedAgain = form.dllist->IsDownloading() || form.dlfile->IsDownloading();
    }

    THttpTestServer Server;
    THttpProxySetting Proxy{Server.Port()};
    std::string Folder, Settings;
    std::vector<std::string> Boxes;
    bool Ended = false, WindowClosed = false;
    int ArrowTop = 0, ProgressMax = 0, ProgressPosition = 0;
    size_t Requests = 0;
    bool StartedAgain = false;
};

TEST_F(UpdaterWindow, DueUpdateShowsEveryStepTheProgressAndTheMessagesThenCloses) {
    TZipBuilder zip;
    zip.Add("old.txt", "new contents of old.txt");
    zip.AddDeflated("data.txt", std::string(5000, 'd'));
    const std::string archive = zip.Build();
    Server.Enqueue(TScriptedAnswer::Ok(DueList));
    Server.Enqueue(TScriptedAnswer::Ok(archive));
    RunUpdater();

    EXPECT_TRUE(Ended);
    EXPECT_TRUE(WindowClosed);
    EXPECT_EQ((std::vector<std::string>{AboutToReplace, "Overwrite file \"" + Folder + "old.txt\" with \"old.txt\"", Complete}), Boxes);
    EXPECT_EQ(4 * 16 + 16, ArrowTop) << "the arrow at the last step";
    EXPECT_EQ(static_cast<int>(archive.size()), ProgressMax);
    EXPECT_EQ(static_cast<int>(archive.size()), ProgressPosition);
    EXPECT_EQ(2u, Requests);
    EXPECT_FALSE(StartedAgain) << "re-activated after its end, it starts nothing";
    EXPECT_EQ("new contents of old.txt", ReadFile(Folder + "old.txt"));
}

TEST_F(UpdaterWindow, EveryOtherEndIsOneMessageAndTheWindowCloses) {
    const struct {
        TScriptedAnswer List;
        const char* Message;
        int Step;
    } cases[] = {{TScriptedAnswer::Drop(), ListFailed, 0}, {TScriptedAnswer::Ok("[sentinox]\r\nupdate=5\r\n"), UpToDate, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        Boxes.clear();
        Server.Enqueue(c.List);
        RunUpdater();
        EXPECT_TRUE(Ended);
        EXPECT_TRUE(WindowClosed);
        EXPECT_EQ(std::vector<std::string>{c.Message}, Boxes);
        EXPECT_EQ(c.Step * 16 + 16, ArrowTop);
        EXPECT_EQ("old contents", ReadFile(Folder + "old.txt"));
    }
}

TEST_F(UpdaterWindow, WindowRefusesToCloseUntilTheCycleHasEnded) {
    // The list waits for the test: the window is up, waiting, when the user tries to close it.
    const std::string list = "[sentinox]\r\nupdate=5\r\n";
    HANDLE gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Server.Enqueue(TScriptedAnswer().ThenWhen(
        gate, "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(list.size()) + "\r\n\r\n" + list));
    Tmain form(nullptr);
    form.SetProgramFolder(Folder);
    form.SetVisible(true);
    form.FormActivate(&form);
    SendMessageA(form.WindowHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(form.WindowHandle()));
    EXPECT_FALSE(form.MayClose());
    SetEvent(gate);
    HWND last = nullptr;
    sxtest::TModalDriver driver([&] {
        HWND box = sxtest::FindThreadWindow("#32770");
        if (!box || box == last) return false;
        last = box;
        Boxes.push_back(sxtest::WindowText(GetDlgItem(box, MessageTextId)));
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return false;
    });
    EXPECT_TRUE(sxtest::PumpUntil([&] { return form.MayClose(); }, FlowTimeoutMs));
    CloseHandle(gate);
    EXPECT_EQ(std::vector<std::string>{UpToDate}, Boxes);
    EXPECT_FALSE(IsWindowVisible(form.WindowHandle()));
}

} // namespace

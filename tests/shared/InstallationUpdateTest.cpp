// tests/shared/InstallationUpdateTest.cpp -- an installation moved forward and back on real files,
// from every state a crash can leave between two steps
//
// Each test starts from an installation as the updater leaves it once staging is done
// (StagedInstallation.h). "Whole old" and "whole new" are snapshots of every file and folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "shared/InstallationUpdate.h"
#include "shared/OwnProgram.h"
#include "tests/shared/StagedInstallation.h"
#include "tests/shared/TestFiles.h"

namespace {

using namespace testfiles;

constexpr DWORD VisibleAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

class InstallationUpdateTest : public StagedInstallationTest {
protected:
    InstallationUpdateTest() : StagedInstallationTest("sxinstall") {}
    DWORD Attributes(const std::string& name) const { return GetFileAttributesA((Folder + name).c_str()) & VisibleAttributes; }
    static TSnapshot WholeNew() { return TStagedInstallation::WholeNew(); }
};

TEST_F(InstallationUpdateTest, ForwardThenCleanUpLeavesTheNewVersionAndNothingElse) {
    TInstallationUpdate update(Folder, Staged->Record);
    ASSERT_TRUE(update.RollForward());
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN), Attributes("a.txt")) << "the item's attributes, not the old file's";
    EXPECT_EQ("old a", ReadFile(Folder + "~sxupdate\\old\\0")) << "the old file kept until the clean-up";
    ASSERT_TRUE(update.CleanUp(false));
    EXPECT_EQ(WholeNew(), Snapshot(Folder));
}

TEST_F(InstallationUpdateTest, BackAfterForwardLeavesTheOldVersionAndNothingElse) {
    TInstallationUpdate update(Folder, Staged->Record);
    ASSERT_TRUE(update.RollForward());
    ASSERT_TRUE(update.RollBack());
    ASSERT_TRUE(update.CleanUp(true));
    EXPECT_EQ(Staged->WholeOld, Snapshot(Folder)) << "the folders the update made are gone too";
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_READONLY), Attributes("a.txt"));
}

// A crash after the first k items went forward: a later start finishes either way.
TEST_F(InstallationUpdateTest, ForwardEndedAfterAnyItemIsFinishedOrUndoneFromThere) {
    const TSnapshot staged = Snapshot(Folder);
    for (bool finish : {true, false}) {
        for (size_t k = 0; k <= Staged->Record.Items.size(); ++k) {
            SCOPED_TRACE(std::string(finish ? "forward" : "back") + " after item " + std::to_string(k));
            TInstallationUpdate first(Folder, FirstItems(k));
            ASSERT_TRUE(first.RollForward());
            TInstallationUpdate next(Folder, Staged->Record);
            ASSERT_TRUE(finish ? next.RollForward() : next.RollBack());
            ASSERT_TRUE(finish ? next.RollForward() : next.RollBack()) << "repeating a finished step changes nothing";
            ASSERT_TRUE(next.CleanUp(!finish));
            EXPECT_EQ(finish ? WholeNew() : Staged->WholeOld, Snapshot(Folder));
            Fresh();
            ASSERT_EQ(staged, Snapshot(Folder));
        }
    }
}

// A crash while going back, after the last k items were put back (back runs in reverse).
TEST_F(InstallationUpdateTest, BackEndedAfterAnyItemIsResumed) {
    for (size_t k = 0; k <= Staged->Record.Items.size(); ++k) {
        SCOPED_TRACE("the last " + std::to_string(k) + " items back");
        TInstallationUpdate update(Folder, Staged->Record);
        ASSERT_TRUE(update.RollForward());
        for (size_t i = Staged->Record.Items.size() - k; i < Staged->Record.Items.size(); ++i) Staged->PutBackByHand(i);
        TInstallationUpdate next(Folder, Staged->Record);
        ASSERT_TRUE(next.RollBack());
        ASSERT_TRUE(next.CleanUp(true));
        EXPECT_EQ(Staged->WholeOld, Snapshot(Folder));
        EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_READONLY), Attributes("a.txt"));
        Fresh();
    }
}

// Windows will not rename over a file in use; it goes aside first, and a crash between that
// rename and the next leaves the old file only under its aside name.
TEST_F(InstallationUpdateTest, TargetCaughtAsideIsFinishedOrPutBack) {
    for (bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "forward" : "back");
        ASSERT_TRUE(CreateDirectoryA((Folder + "~sxupdate\\aside").c_str(), nullptr));
        ASSERT_TRUE(MoveFileA((Folder + "data\\b.txt").c_str(), (Folder + "~sxupdate\\aside\\1.old").c_str()));
        TInstallationUpdate update(Folder, Staged->Record);
        ASSERT_TRUE(finish ? update.RollForward() : update.RollBack());
        ASSERT_TRUE(update.CleanUp(!finish));
        EXPECT_EQ(finish ? WholeNew() : Staged->WholeOld, Snapshot(Folder));
        Fresh();
    }
}

TEST_F(InstallationUpdateTest, FileHeldOpenStopsForwardBeforeItsOldContentGetsASecondName) {
    HANDLE held = CreateFileA((Folder + "data\\b.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    TInstallationUpdate update(Folder, Staged->Record);
    EXPECT_FALSE(update.RollForward());
    EXPECT_TRUE(update.RollBack());
    // Nothing of the held file was linked into the staging folder: it all goes at once.
    EXPECT_TRUE(update.CleanUp(true));
    CloseHandle(held);
    EXPECT_EQ(Staged->WholeOld, Snapshot(Folder));
}

TEST_F(InstallationUpdateTest, RunningProgramIsReplacedAndItsOldFileGoesOnceItEnds) {
    const std::string sleeper = OwnProgramFolder() + "sxsleeper.exe";
    ASSERT_TRUE(CopyFileA(sleeper.c_str(), (Folder + "prog.exe").c_str(), FALSE));
    WriteFile(Folder + "~sxupdate\\~sx4.tmp", "new program");
    Staged->Record.Items.push_back({"prog.exe", "~sxupdate\\~sx4.tmp", true, FILE_ATTRIBUTE_ARCHIVE, 0});
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string commandLine = "\"" + Folder + "prog.exe\"";
    // Its file is an image section from the moment CreateProcessA returns.
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));

    TInstallationUpdate update(Folder, Staged->Record);
    EXPECT_TRUE(update.IsPending(Folder + "PROG.EXE")) << "names compared as Windows does";
    ASSERT_TRUE(update.RollForward());
    EXPECT_FALSE(update.IsPending(Folder + "prog.exe"));
    EXPECT_EQ("new program", ReadFile(Folder + "prog.exe"));
    EXPECT_NE("<missing>", ReadFile(Folder + "~sxupdate\\aside\\3.old")) << "renamed aside: it could not be renamed over";
    EXPECT_FALSE(update.CleanUp(false)) << "the running program's old file cannot go yet";
    EXPECT_EQ(TUpdateRecordState::Read, ReadUpdateRecord(Folder, Staged->Record)) << "so the record stays for the next start";

    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    TInstallationUpdate next(Folder, Staged->Record);
    ASSERT_TRUE(next.RollForward());
    ASSERT_TRUE(next.CleanUp(false));
    TSnapshot expected = WholeNew();
    expected.emplace_back("prog.exe", "new program");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Snapshot(Folder));
}

} // namespace

// tests/shared/UpdateRepairTest.cpp -- the start-up repair from each state an update can end in
//
// Every case starts from a staged installation (StagedInstallation.h), is brought to the state
// a crash would have left, and is repaired as a program's start does it: the installation must
// be whole old or whole new, with nothing of the update left in any folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <thread>

#include "shared/InstallationLock.h"
#include "shared/InstallationUpdate.h"
#include "shared/UpdateRepair.h"
#include "tests/shared/StagedInstallation.h"
#include "tests/shared/TestFiles.h"

namespace {

using namespace testfiles;

// Public: the cases' crash steps are lambdas over the fixture.
class UpdateRepairTest : public StagedInstallationTest {
public:
    UpdateRepairTest() : StagedInstallationTest("sxrepair") {}
    using StagedInstallationTest::Folder;
    using StagedInstallationTest::Fresh;
    using StagedInstallationTest::Staged;
    // The record as an updater at that point would have written it.
    void Rewrite(TUpdatePhase phase, size_t items) {
        TUpdateRecord record = FirstItems(items);
        record.Phase = phase;
        ASSERT_TRUE(WriteUpdateRecord(Folder, record));
    }
    void Forward(size_t items) { ASSERT_TRUE(TInstallationUpdate(Folder, FirstItems(items)).RollForward()); }
};

TEST_F(UpdateRepairTest, EveryStateAnUpdateCanEndInIsRepairedToOneWholeVersion) {
    enum TWhole { Old, New };
    const std::string notInTheUpdate = "C:\\elsewhere\\program.exe";
    const struct {
        const char* What;
        std::function<void(UpdateRepairTest&)> Crash;
        std::string OwnProgram;    // relative to the folder, else as given
        TWhole Expected;
    } cases[] = {
        {"staging: items half decoded", [](UpdateRepairTest& t) { t.Rewrite(TUpdatePhase::Staging, 0); }, notInTheUpdate, Old},
        {"staging: only the record", [](UpdateRepairTest& t) {
             t.Rewrite(TUpdatePhase::Staging, 0);
             RemoveTree(t.Folder + "~sxupdate\\");
             RemoveDirectoryA((t.Folder + "new\\sub").c_str());
         }, notInTheUpdate, Old},
        {"replacing: nothing moved yet", [](UpdateRepairTest&) {}, notInTheUpdate, New},
        {"replacing: two of three moved", [](UpdateRepairTest& t) { t.Forward(2); }, notInTheUpdate, New},
        {"replacing: all moved, the clean-up cut short", [](UpdateRepairTest& t) {
             t.Forward(3);
             DeleteFileA((t.Folder + "~sxupdate\\old\\0").c_str());
         }, notInTheUpdate, New},
        {"replacing: the repairing program still waits to go in", [](UpdateRepairTest& t) { t.Forward(1); },
         "data\\b.txt", Old},
        {"replacing: the repairing program is in already", [](UpdateRepairTest& t) { t.Forward(2); }, "DATA\\B.TXT", New},
        {"rolling back: one item back", [](UpdateRepairTest& t) {
             t.Forward(3);
             t.Rewrite(TUpdatePhase::RollingBack, 3);
             t.Staged->PutBackByHand(2);
         }, notInTheUpdate, Old},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        c.Crash(*this);
        const std::string own = c.OwnProgram.find(':') == std::string::npos ? Folder + c.OwnProgram : c.OwnProgram;
        const TRepairOutcome outcome = RepairInterruptedUpdate(Folder, own);
        EXPECT_TRUE(outcome.Found);
        EXPECT_TRUE(outcome.Whole);
        EXPECT_EQ(c.Expected == New ? TStagedInstallation::WholeNew() : Staged->WholeOld, Snapshot(Folder));
        Fresh();
    }
}

TEST_F(UpdateRepairTest, TargetThatCannotBeReplacedTurnsTheRepairBack) {
    Forward(1);
    HANDLE held = CreateFileA((Folder + "data\\b.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const TRepairOutcome outcome = RepairInterruptedUpdate(Folder, "C:\\elsewhere\\program.exe");
    CloseHandle(held);
    EXPECT_TRUE(outcome.Whole);
    EXPECT_EQ(Staged->WholeOld, Snapshot(Folder));
}

TEST_F(UpdateRepairTest, WhetherTheMainProgramMustRunAgainComesFromTheRecord) {
    for (bool stopped : {true, false}) {
        TUpdateRecord record = Staged->Record;
        record.MainProgramStopped = stopped;
        ASSERT_TRUE(WriteUpdateRecord(Folder, record));
        EXPECT_EQ(stopped, RepairInterruptedUpdate(Folder, "C:\\elsewhere\\program.exe").StartMainProgram);
        Fresh();
    }
}

TEST_F(UpdateRepairTest, NoRecordIsNothingToDo) {
    ASSERT_TRUE(RemoveUpdateRecord(Folder));
    const TSnapshot before = Snapshot(Folder);
    const TRepairOutcome outcome = RepairInterruptedUpdate(Folder, "C:\\elsewhere\\program.exe");
    EXPECT_FALSE(outcome.Found);
    EXPECT_FALSE(outcome.StartMainProgram);
    EXPECT_EQ(before, Snapshot(Folder)) << "a staging folder without a record is nobody's: left alone";
}

TEST_F(UpdateRepairTest, LiveUpdateIsLeftAloneUntilItsLockIsFree) {
    const TSnapshot staged = Snapshot(Folder);
    HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Another thread holds the lock: a mutex is its owning thread's, and this one would own it again.
    std::thread updater([&] {
        TInstallationLock lock(Folder);
        SetEvent(taken);
        WaitForSingleObject(release, INFINITE);
    });
    WaitForSingleObject(taken, INFINITE);
    const TRepairOutcome busy = RepairInterruptedUpdate(Folder, "C:\\elsewhere\\program.exe");
    SetEvent(release);
    updater.join();
    CloseHandle(taken);
    CloseHandle(release);
    EXPECT_FALSE(busy.Found);
    EXPECT_EQ(staged, Snapshot(Folder));
    // Its holder gone, the same record is repaired.
    EXPECT_TRUE(RepairInterruptedUpdate(Folder, "C:\\elsewhere\\program.exe").Found);
    EXPECT_EQ(TStagedInstallation::WholeNew(), Snapshot(Folder));
}

TEST_F(UpdateRepairTest, DamagedRecordIsRemovedAndNothingElseIsTouched) {
    WriteFile(Folder + UpdateRecordName, "Sentinox update record 1\r\nphase replacing\r\nstaging ~sxupdate\r\n");
    TSnapshot expected = Snapshot(Folder);
    std::erase_if(expected, [](const auto& entry) { return entry.first == UpdateRecordName; });
    EXPECT_TRUE(RepairInterruptedUpdate(Folder, "C:\\elsewhere\\program.exe").Found);
    EXPECT_EQ(expected, Snapshot(Folder));
}

} // namespace

// tests/core/RunningProgramsTest.cpp -- ListRunningPrograms against real processes: copies of
// sxsleeper.exe started from folders of their own
#include <gtest/gtest.h>

#include <windows.h>

#include <set>

#include "SleeperProcesses.h"
#include "process/RunningPrograms.h"

namespace {

// Returns a pointer into the given vector, valid only while that vector is unchanged, or null when
// no entry has that id.
const TRunningProgram* FindById(const std::vector<TRunningProgram>& programs, DWORD id) {
    for (const TRunningProgram& program : programs)
        if (program.Id == id) return &program;
    return nullptr;
}

TEST(RunningPrograms, ListsEveryProgramWithItsFileNameAndFullPathOnceAndNoIdleProcess) {
    TSleeperProcesses sleepers;
    const std::string first = sleepers.Place("one\\sxlisted.exe");
    const std::string second = sleepers.Place("two and more\\SxListed Too.exe");
    // Two processes share one file, and a third runs from a folder and name with spaces and mixed
    // case, so the path and the case must both come through as they are.
    const size_t a = sleepers.Start(first), b = sleepers.Start(first), c = sleepers.Start(second);

    std::vector<TRunningProgram> programs;
    ASSERT_TRUE(ListRunningPrograms(programs));
    struct TCase {
        DWORD Id;
        std::string Path, ExeName;
    };
    // The test process itself must be listed too: GetModuleFileNameA with no module gives its
    // path, and its expected file name is what follows the last backslash.
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string selfPath(self);
    const TCase cases[] = {
        {sleepers.ProcessId(a), first, "sxlisted.exe"},
        {sleepers.ProcessId(b), first, "sxlisted.exe"},
        {sleepers.ProcessId(c), second, "SxListed Too.exe"},
        {GetCurrentProcessId(), selfPath, selfPath.substr(selfPath.find_last_of('\\') + 1)},
    };
    for (const TCase& expected : cases) {
        SCOPED_TRACE(expected.Path);
        const TRunningProgram* program = FindById(programs, expected.Id);
        ASSERT_NE(nullptr, program);
        EXPECT_EQ(expected.Path, program->Path);
        EXPECT_EQ(expected.ExeName, program->ExeName);
        // A lookup by id alone must give the same path as the full listing.
        EXPECT_EQ(expected.Path, RunningProgramPath(expected.Id));
    }
    // Each id must be nonzero and listed only once.
    std::set<DWORD> seen;
    for (const TRunningProgram& program : programs) {
        EXPECT_NE(0u, program.Id) << "the idle process";
        EXPECT_TRUE(seen.insert(program.Id).second) << "listed twice: " << program.Id;
    }
}

} // namespace

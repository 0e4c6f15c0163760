// tests/shared/UpdateRecordTest.cpp -- the update record on the disk: written whole, read back, damage refused
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "shared/UpdateRecord.h"
#include "tests/shared/TestFiles.h"

namespace {

using namespace testfiles;

// Each test gets its own temporary folder, named "sxrecord" plus the process id, which is removed
// again afterwards.
class UpdateRecordTest : public ::testing::Test {
protected:
    void SetUp() override { Folder = FreshTempFolder("sxrecord"); }
    void TearDown() override { RemoveTree(Folder); }

    // Writes the given text as the record file and reads it into a freshly reset Record, so
    // nothing read in an earlier case can carry over into the next.
    TUpdateRecordState Read(const std::string& text) {
        WriteFile(Folder + UpdateRecordName, text);
        Record = TUpdateRecord();
        return ReadUpdateRecord(Folder, Record);
    }

    std::string Folder;
    TUpdateRecord Record;
};

// Sets the phase, the stopped flag, the staging folder, two created folders and two items, one
// existing target and one new one with a space in its name in a nested folder, so a round trip
// carries each kind of field.
TUpdateRecord FullRecord() {
    TUpdateRecord record;
    record.Phase = TUpdatePhase::Replacing;
    record.MainProgramStopped = true;
    record.StagingFolder = "~sxupdate";
    record.CreatedFolders = {"data", "data\\sub"};
    record.Items = {{"sentinox.exe", "~sxupdate\\~sx1A.tmp", true, FILE_ATTRIBUTE_ARCHIVE, 0},
                    {"data\\sub\\new file.txt", "~sxupdate\\~sx1B.tmp", false, 0, FILE_ATTRIBUTE_READONLY}};
    return record;
}

TEST_F(UpdateRecordTest, WrittenRecordReadsBackAsItWasAndLeavesNoDraft) {
    // Each of the three phases must survive writing and reading back unchanged.
    for (TUpdatePhase phase : {TUpdatePhase::Staging, TUpdatePhase::Replacing, TUpdatePhase::RollingBack}) {
        TUpdateRecord written = FullRecord();
        written.Phase = phase;
        ASSERT_TRUE(WriteUpdateRecord(Folder, written));
        TUpdateRecord read;
        ASSERT_EQ(TUpdateRecordState::Read, ReadUpdateRecord(Folder, read));
        EXPECT_EQ(written, read);
        // Afterwards the folder holds only the record, whose contents are whatever was written, so
        // the draft used while writing is gone.
        EXPECT_EQ((TSnapshot{{UpdateRecordName, ReadFile(Folder + UpdateRecordName)}}), Snapshot(Folder));
    }
}

TEST_F(UpdateRecordTest, NoRecordIsNoneAndALeftoverDraftIsNeverRead) {
    // An empty folder has no record to read.
    EXPECT_EQ(TUpdateRecordState::None, ReadUpdateRecord(Folder, Record));
    // A draft whose rename never happened says nothing: the update had not acted on it.
    WriteFile(Folder + UpdateRecordDraftName, "Sentinox update record 1\r\nphase staging\r\nstaging ~sxupdate\r\nend\r\n");
    // The draft is well-formed, yet it is ignored: only the record's own name counts.
    EXPECT_EQ(TUpdateRecordState::None, ReadUpdateRecord(Folder, Record));
    // With only a draft present, removing still succeeds and takes the draft along.
    EXPECT_TRUE(RemoveUpdateRecord(Folder));
    EXPECT_TRUE(Snapshot(Folder).empty()) << "the draft goes with the record";
}

TEST_F(UpdateRecordTest, RecordThatCannotBeTrustedIsDamaged) {
    // A valid start that lacks only its "end" line, so each case below differs from a good record
    // by a single flaw.
    const std::string head = "Sentinox update record 1\r\nphase replacing\r\nstaging ~sxupdate\r\n";
    const struct {
        const char* What;
        std::string Text;
    } cases[] = {
        {"empty", ""},
        {"another header", "Sentinox update record 2\r\nphase staging\r\nstaging ~sxupdate\r\nend\r\n"},
        {"cut before its end line", head + "item 1 00000020 00000000 a.txt\t~sxupdate\\~sx1.tmp\r\n"},
        {"cut in a line", head + "item 1 00000020 000"},
        {"a line after the end", head + "end\r\nfolder data\r\n"},
        {"unknown phase", "Sentinox update record 1\r\nphase done\r\nstaging ~sxupdate\r\nend\r\n"},
        {"no staging folder", "Sentinox update record 1\r\nphase staging\r\nend\r\n"},
        {"unknown line", head + "delete C:\\Windows\r\nend\r\n"},
        {"staging folder above", "Sentinox update record 1\r\nphase staging\r\nstaging ..\r\nend\r\n"},
        {"staging folder deeper", "Sentinox update record 1\r\nphase staging\r\nstaging a\\b\r\nend\r\n"},
        {"staging folder on a drive", "Sentinox update record 1\r\nphase staging\r\nstaging C:\\x\r\nend\r\n"},
        {"created folder above", head + "folder data\\..\\..\r\nend\r\n"},
        {"target above", head + "item 1 00000020 00000000 ..\\a.txt\t~sxupdate\\~sx1.tmp\r\nend\r\n"},
        {"target absolute", head + "item 1 00000020 00000000 \\a.txt\t~sxupdate\\~sx1.tmp\r\nend\r\n"},
        {"new copy outside staging", head + "item 1 00000020 00000000 a.txt\tb.txt\r\nend\r\n"},
        {"item without new copy", head + "item 1 00000020 00000000 a.txt\r\nend\r\n"},
        {"attributes not hex", head + "item 1 0000002G 00000000 a.txt\t~sxupdate\\~sx1.tmp\r\nend\r\n"},
    };
    // Every case must read as Damaged; the trace names the case that fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(TUpdateRecordState::Damaged, Read(c.Text));
    }
    // The same head with one well-formed item and the end line reads fine, so each case above
    // fails on its own flaw alone.
    EXPECT_EQ(TUpdateRecordState::Read, Read(head + "item 1 00000020 00000000 a.txt\t~sxupdate\\~sx1.tmp\r\nend\r\n"))
        << "the well-formed neighbour of the cases above";
}

TEST_F(UpdateRecordTest, RecordLargerThanAnyUpdateWritesIsDamaged) {
    const std::string head = "Sentinox update record 1\r\nphase staging\r\nstaging ~sxupdate\r\n";
    const std::string line = "folder data\r\n";
    std::string folders;
    while (head.size() + folders.size() + line.size() + 5 <= 1024 * 1024) folders += line;
    // The loop stopped once one more line plus "end\r\n" (5 bytes) would pass 1 MiB (1048576
    // bytes), so this text is at most 1 MiB.
    EXPECT_EQ(TUpdateRecordState::Read, Read(head + folders + "end\r\n")) << "1 MB whole";
    // One line more than the loop allowed, so the text passes 1 MiB and is refused although every
    // line in it is valid.
    EXPECT_EQ(TUpdateRecordState::Damaged, Read(head + folders + line + "end\r\n")) << "a line more";
}

} // namespace

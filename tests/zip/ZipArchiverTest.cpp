// tests/zip/ZipArchiverTest.cpp -- properties, opening and closing of TZipArchiver
#include "ZipArchiver.h"
#include "ZipTestSupport.h"
#include "ZpException.h"

#include <gtest/gtest.h>

// The last three checks give the base class's own defaults: Zip64 on auto, a default method of
// 0xFFFF and ZipSignatures off. TZipArchiver changes all three.
TEST(ZipArchiverTest, ConstructionDefaults) {
    TZipArchiver zip;
    EXPECT_EQ(zip.Zip64Mode, zmDisabled);
    EXPECT_EQ(zip.DefaultMethod(), 8);
    EXPECT_TRUE(zip.ZipSignatures());
    EXPECT_EQ(zip.CompressionLevel(), clFastest);
    EXPECT_EQ(zip.CompressionMode(), 1);
    EXPECT_EQ(zip.SpanningMode(), smNone);
    EXPECT_TRUE(zip.AcceptDirectory);
    EXPECT_FALSE(zip.Active());
    EXPECT_FALSE(zip.ExtractCorruptedFiles);
    EXPECT_TRUE(zip.SpanningOptions.AdvancedNaming);
    TZpBaseArchiver base;
    EXPECT_EQ(base.Zip64Mode, zmAuto);
    EXPECT_EQ(base.DefaultMethod(), 0xFFFF);
    EXPECT_FALSE(base.ZipSignatures());
}

// Level and mode are two views of one setting, and the mapping is not one to one: mode 5 reads
// back as clNormal, but setting clNormal reads back as mode 6.
TEST(ZipArchiverTest, CompressionLevelAndModeFollowEachOther) {
    TZipArchiver zip;
    zip.SetCompressionMode(5);
    EXPECT_EQ(zip.CompressionLevel(), clNormal);
    zip.SetCompressionLevel(clNormal);
    EXPECT_EQ(zip.CompressionMode(), 6);
    // An out-of-range mode throws with native code 5 and leaves both level and mode as they were.
    EXPECT_EQ(zt::NativeError([&] { zip.SetCompressionMode(10); }), 5);
    EXPECT_EQ(zip.CompressionMode(), 6);
    EXPECT_EQ(zip.CompressionLevel(), clNormal);
    zip.SetCompressionMode(0);
    EXPECT_EQ(zip.DefaultMethod(), 0);
    zip.SetCurrentVersion("9.99");
    // The expected value includes the trailing space.
    EXPECT_EQ(zip.CurrentVersion(), "2.55 ");
}

// Every failed open must leave Active false. With no FileName, the native code depends on the mode
// asked for (10 for read-write, 9 for the default). A missing file gives 12 and names the path in
// the message, and a file that is not a zip gives 35.
TEST(ZipArchiverTest, OpeningFailuresLeaveTheComponentClosed) {
    zt::TScratch scratch;
    TZipArchiver zip;
    zip.Name = "zip";
    EXPECT_EQ(zt::NativeError([&] { zip.OpenArchive(fmOpenReadWrite); }), 10);
    EXPECT_EQ(zt::NativeError([&] { zip.OpenArchive(); }), 9);
    zip.FileName = scratch / "missing.zip";
    try {
        zip.OpenArchive(fmOpenReadWrite);
        FAIL();
    } catch (const EZpException& e) {
        EXPECT_EQ(e.NativeCode(), 12);
        EXPECT_NE(std::string(e.what()).find(zip.FileName), std::string::npos);
    }
    EXPECT_FALSE(zip.Active());
    // Size and ExtractFiles on a closed archive both give 13.
    EXPECT_EQ(zt::NativeError([&] { (void)zip.Size(); }), 13);
    EXPECT_EQ(zt::NativeError([&] { zip.ExtractFiles("*.*"); }), 13);
    zip.FileName = zt::Data("not-a-zip.zip");
    EXPECT_EQ(zt::NativeError([&] { zip.OpenArchive(fmOpenReadWrite); }), 35);
    EXPECT_FALSE(zip.Active());
    // A second CloseArchive on a closed archive must not throw.
    zip.CloseArchive();
    zip.CloseArchive();
    zip.SetInMemory(true);
    EXPECT_EQ(zt::NativeError([&] { zip.OpenArchive(fmOpenReadWrite); }), 28);
}

TEST(ZipArchiverTest, OpensReportsSizeAndCloses) {
    TZipArchiver zip;
    bool opened = false;
    // The handler must have run by the time OpenArchive returns.
    zip.AfterOpen = [&](TZpBaseArchiver*) { opened = true; };
    zip.FileName = zt::Data("info-deflated.zip");
    zip.OpenArchive(fmOpenReadWrite);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(zip.Active());
    EXPECT_EQ(zip.Size(), static_cast<int64_t>(zt::fs::file_size(zt::DataPath("info-deflated.zip"))));
    EXPECT_EQ(zip.ItemCount(), 8);   // five files and three folders
    // This failure throws a plain std::runtime_error, so it is checked with EXPECT_THROW rather
    // than NativeError.
    EXPECT_THROW(zip.SetSpanningMode(smSplitting), std::runtime_error);
    EXPECT_EQ(zt::NativeError([&] { zip.UpdateItem(0, "x"); }), 25);
    EXPECT_EQ(zt::NativeError([&] { zip.DeleteItem(99); }), 21);
    zip.CloseArchive();
    EXPECT_FALSE(zip.Active());
    // Snapshot of the file after the read-write session. Reopening with the default mode and
    // closing again must leave exactly these bytes.
    std::string after = zt::ReadFile(zt::DataPath("info-deflated.zip"));
    zip.OpenArchive();
    // The default open mode is read-write plus fmShareDenyWrite.
    EXPECT_EQ(zip.OpenMode(), fmOpenReadWrite | fmShareDenyWrite);
    zip.CloseArchive();
    EXPECT_EQ(zt::ReadFile(zt::DataPath("info-deflated.zip")), after);
}

// An archive created and closed with no items must equal py-empty.zip byte for byte, so closing
// writes the end record and nothing before it.
TEST(ZipArchiverTest, NewArchiveClosedEmptyHoldsOnlyTheEndRecord) {
    zt::TScratch scratch;
    TZipArchiver zip;
    zip.FileName = scratch / "new.zip";
    zip.OpenArchive(fmCreate);
    EXPECT_EQ(zip.Size(), 0);
    zip.CloseArchive();
    EXPECT_EQ(zt::ReadFile(zip.FileName), zt::ReadFile(zt::DataPath("py-empty.zip")));
    zip.OpenArchive(fmOpenReadWrite);
    EXPECT_EQ(zip.ItemCount(), 0);
}

// The test works on a copy, because switching back out of memory writes over the file.
TEST(ZipArchiverTest, InMemorySwitchKeepsTheFileOrWritesTheMemoryOut) {
    zt::TScratch scratch;
    std::string path = scratch / "copy.zip";
    zt::fs::copy_file(zt::DataPath("info-deflated.zip"), path);
    TZipArchiver zip;
    zip.FileName = path;
    zip.OpenArchive(fmOpenReadWrite);
    // Switching to in-memory leaves an active archive with no items, and the file on disk is not
    // touched.
    zip.SetInMemory(true);
    EXPECT_TRUE(zip.Active());
    EXPECT_EQ(zip.ItemCount(), 0);
    EXPECT_EQ(zt::ReadFile(path), zt::ReadFile(zt::DataPath("info-deflated.zip")));
    // Switching back writes the empty in-memory archive over the file, which then equals
    // py-empty.zip.
    zip.SetInMemory(false);
    EXPECT_TRUE(zip.Active());
    EXPECT_EQ(zip.ItemCount(), 0);
    EXPECT_EQ(zt::ReadFile(path), zt::ReadFile(zt::DataPath("py-empty.zip")));
    zip.CloseArchive();
}

TEST(ZipArchiverTest, CommentsAreRead) {
    TZipArchiver zip;
    zip.FileName = zt::Data("info-comment.zip");
    zip.OpenArchive(fmOpenReadWrite);
    EXPECT_EQ(zip.ArchiveComment(), "Sentinox update archive");
}

// tests/zip/ZpPathTest.cpp -- stored names, drives and the names extraction accepts
#include "ZpPath.h"

#include "InsideNameCases.h"

#include <gtest/gtest.h>

// Stored names use forward slashes. Relative and no-path modes give the name below the base, a
// file outside the base keeps its path without the drive, and a trailing backslash on the base
// changes nothing.
TEST(ZpPathTest, StoredNameFollowsTheStorePathMode) {
    EXPECT_EQ(ZpStoredName("C:\\data\\a.txt", "C:\\data", spRelativePath), "a.txt");
    EXPECT_EQ(ZpStoredName("C:\\data\\a.txt", "C:\\data", spNoPath), "a.txt");
    EXPECT_EQ(ZpStoredName("C:\\data\\a.txt", "C:\\data", spFullPath), "data/a.txt");
    EXPECT_EQ(ZpStoredName("C:\\data\\a.txt", "C:\\data", spFullPathWithDrive), "C:/data/a.txt");
    EXPECT_EQ(ZpStoredName("C:\\other\\b.txt", "C:\\data", spRelativePath), "other/b.txt");
    EXPECT_EQ(ZpStoredName("C:\\data\\sub\\c.txt", "C:\\data\\", spRelativePath), "sub/c.txt");
    // For a UNC path in full-path mode, the server part is dropped and the share name starts the
    // stored path.
    EXPECT_EQ(ZpStoredName("\\\\server\\share\\x\\y.txt", "C:\\data", spFullPath), "share/x/y.txt");
}

TEST(ZpPathTest, DrivesAndPathParts) {
    EXPECT_EQ(ZpExtractFileDrive("c:\\x\\y"), "c:");
    EXPECT_EQ(ZpExtractFileDrive("\\\\srv\\share\\x"), "\\\\srv\\share");
    EXPECT_EQ(ZpExtractFileDrive("x\\y"), "");
    EXPECT_TRUE(ZpIsFloppyDrive("a:\\update.zip"));
    EXPECT_TRUE(ZpIsFloppyDrive("B:\\update.zip"));
    EXPECT_FALSE(ZpIsFloppyDrive("C:\\update.zip"));
    // A dot in a folder name is no extension: only the last component counts.
    EXPECT_EQ(ZpExtractFileExt("C:\\a.b\\name.zip"), ".zip");
    EXPECT_EQ(ZpExtractFileExt("C:\\a.b\\name"), "");
    EXPECT_EQ(ZpExpandFileName("C:\\a\\.\\b\\..\\c.txt"), "C:\\a\\c.txt");
    EXPECT_EQ(ZpIncludeTrailingBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(ZpExcludeTrailingBackslash("C:\\a\\"), "C:\\a");
}

TEST(ZpPathTest, OnlyNamesThatStayBelowTheBaseFolderAreSafe) {
    // Each table case states whether its name stays below the base folder, and the name goes into
    // the failure message.
    for (const TInsideNameCase& c : InsideNameCases) EXPECT_EQ(c.Inside, ZpIsSafeItemName(c.Name)) << c.Name;
}

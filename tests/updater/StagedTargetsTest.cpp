// tests/updater/StagedTargetsTest.cpp -- the names an update may not install, and the folders it plans
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "shared/UpdateRecord.h"
#include "tests/shared/TestFiles.h"
#include "updater/StagedTargets.h"

namespace {

using namespace testfiles;

// Each test gets a fresh temporary folder that holds an existing "data" subfolder; the checks
// against what is already on disk rely on that subfolder.
class StagedTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Folder = FreshTempFolder("sxtargets");
        // Because "data" is a folder on disk, the name "data" clashes as a file, and
        // FoldersToBeMade leaves it out: "data\new\x.txt" yields only "data\new".
        ASSERT_TRUE(CreateDirectoryA((Folder + "data").c_str(), nullptr));
    }
    void TearDown() override { RemoveTree(Folder); }

    // Staged items for these names below the folder (the temporary paths play no part here).
    std::vector<TZpStagedItem> Staged(const std::vector<std::string>& names) const {
        // Each item's temporary path carries its position, "~sx0.tmp", "~sx1.tmp" and so on, so no
        // two are alike. A name with ':' in it is used as it stands, so "C:\elsewhere\x.txt" stays
        // outside Folder; any other name is placed below Folder.
        std::vector<TZpStagedItem> items;
        for (const std::string& name : names)
            items.push_back({Folder + "~sxupdate\\~sx" + std::to_string(items.size()) + ".tmp",
                             name.find(':') == std::string::npos ? Folder + name : name, 0});
        return items;
    }
    std::string Folder;
};

TEST_F(StagedTargetsTest, ItemsThatCannotGoInTogetherAreFound) {
    // Names no item may take. The record's name appears in any letter case and with a trailing dot
    // in the cases below.
    const std::vector<std::string> reserved = {UpdateRecordName, "update.zip.sxpart"};
    const struct {
        const char* What;
        std::vector<std::string> Names;
        const char* Clash;   // the item named in the reason; "" for none
    } cases[] = {
        {"distinct names", {"sentinox.exe", "data\\b.txt", "~sx1234.tmp", "readme.txt.sxold"}, ""},
        {"one name twice", {"a.txt", "data\\b.txt", "a.txt"}, "a.txt"},
        {"names that differ in letter case only", {"sentinox.exe", "SENTINOX.EXE"}, "SENTINOX.EXE"},
        {"folders that differ in letter case only", {"data\\b.txt", "DATA\\B.TXT"}, "DATA\\B.TXT"},
        {"accented letters in two cases", {"\xC4rger.txt", "\xE4rger.txt"}, "\xE4rger.txt"},
        {"a file and a folder of one name", {"zz", "zz\\inner.txt"}, "zz"},
        {"the folder first", {"zz\\inner.txt", "ZZ"}, "ZZ"},
        {"a file where a folder is", {"data"}, "data"},
        {"outside the folder", {"C:\\elsewhere\\x.txt"}, "C:\\elsewhere\\x.txt"},
        {"the update's own record", {"~SXUPDATE.REC"}, "~SXUPDATE.REC"},
        {"a download's partial body", {"update.zip.sxpart"}, "update.zip.sxpart"},
        // Win32 drops a part's trailing dots and blanks: these are one file, and one folder.
        {"names Windows resolves to one", {"x.txt", "x.txt.", "X.TXT "}, "x.txt."},
        {"the last alias", {"x.txt", "X.TXT "}, "X.TXT "},
        {"folders Windows resolves to one", {"sub\\b.txt", "sub. \\B.TXT"}, "sub. \\B.TXT"},
        {"the update's own record with a trailing dot", {"~sxupdate.rec."}, "~sxupdate.rec."},
        {"dots inside a name are kept", {"x.txt", "x..txt", "x.t.xt"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string clash = FindTargetClash(Staged(c.Names), Folder, reserved);
        // An empty Clash means the whole list must go in, and the reason must be empty.
        if (!*c.Clash) {
            EXPECT_EQ("", clash);
            continue;
        }
        // The reason must start with the full path of the clashing item and ": ". For "one name
        // twice" that is Folder + "a.txt: ". For the case pairs it is the later spelling, such as
        // Folder + "SENTINOX.EXE: ". rfind at position 0 tests only that prefix.
        const std::string named = std::string(c.Clash).find(':') == std::string::npos ? Folder + c.Clash : c.Clash;
        EXPECT_EQ(0u, clash.rfind(named + ": ", 0)) << clash;
    }
}

TEST_F(StagedTargetsTest, FoldersToBeMadeAreThoseMissingParentsFirstAndNoneOutside) {
    // This list mixes relative, absolute, rooted and ".." names, a name ending in a backslash, and
    // "A\d.txt", which differs from "a\b\c.txt" only in the case of its folder letter.
    const std::vector<std::string> names = {"data\\new\\x.txt", "a\\b\\c.txt", "A\\d.txt", "e\\",     "top.txt",
                                            "..\\up\\x.txt",    "C:\\abs\\x.txt", "\\root\\x.txt", "f\\..\\g.txt"};
    // Parents come before children ("a" before "a\b"). "A" adds nothing beyond "a". "e\" counts as
    // a folder. "top.txt" needs none. The ".." names, the absolute name and the rooted name add no
    // folder.
    EXPECT_EQ((std::vector<std::string>{"data\\new", "a", "a\\b", "e"}), FoldersToBeMade(names, Folder));
}

TEST_F(StagedTargetsTest, StagingFolderNameIsFreeOnDiskAndInTheArchive) {
    // Nothing in the archive or on disk uses "~sxupdate", so the base name itself is free.
    EXPECT_EQ("~sxupdate", FreeStagingName({"sentinox.exe"}, Folder));
    // "~SXUPDATE. " loses its trailing dot and blank, and its case does not matter, so it takes
    // "~sxupdate" and the next number is tried.
    EXPECT_EQ("~sxupdate1", FreeStagingName({"~SXUPDATE. \\x.txt"}, Folder)) << "the folder Windows makes of that name";
    ASSERT_TRUE(CreateDirectoryA((Folder + "~sxupdate").c_str(), nullptr));
    // The base name is now taken on disk and "~sxupdate1" is taken in the archive, so the first
    // free number is 2.
    EXPECT_EQ("~sxupdate2", FreeStagingName({"~SXUPDATE1\\x.txt", "sentinox.exe"}, Folder));
}

} // namespace

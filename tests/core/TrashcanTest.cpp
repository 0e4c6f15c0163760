// tests/core/TrashcanTest.cpp -- the Trashcan folder and the trash list kept in step
//
// Each test works in a folder of its own under %TEMP%: a trash list file, the Trashcan
// folder and the program files to trash.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>

#include "SleeperProcesses.h"
#include "core/Trashcan.h"
#include "desktop/Handle.h"
#include "desktop/IniFile.h"
#include "process/Kill.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TrashcanTest : public ::testing::Test {
protected:
    TrashcanTest()
        : FRoot(FFiles.Folder()), FList(FRoot + "TESTER_trash.snx"),
          FTrash(FList, FRoot + "Trashcan\\") {}

    // A program file with its own text, so a restored or stored copy can be told apart.
    std::string Program(const std::string& relativePath) {
        std::string path = FRoot + relativePath;
        for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
            CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
        std::ofstream(path, std::ios::binary) << "program " << relativePath;
        return path;
    }
    std::vector<std::string> Entries() const { return FTrash.Entries(); }

    TSleeperProcesses FFiles;   // only its folder, except where a test runs a program
    std::string FRoot;
    TIniFile FList;
    TTrashcan FTrash;
};

TEST_F(TrashcanTest, StoreMovesTheFileUnderItsBareNameAndRecordsWhereItCameFrom) {
    std::string path = Program("apps\\Bad Tool\\evil.exe");
    ASSERT_TRUE(FTrash.Store(path));
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ("program apps\\Bad Tool\\evil.exe", Contents(FRoot + "Trashcan\\evil.exe"));
    EXPECT_EQ(std::vector<std::string>{path}, Entries());
    EXPECT_EQ(path, FList.ReadString("list", "0", "defval"));
}

TEST_F(TrashcanTest, StoreFillsTheFirstFreeSlotOfAListWithHoles) {
    FList.WriteString("list", "0", "C:\\a.exe");
    FList.WriteString("list", "1", "defval");   // literally the free-slot text: free
    FList.WriteString("list", "3", "C:\\d.exe");
    std::string path = Program("evil.exe");
    ASSERT_TRUE(FTrash.Store(path));
    EXPECT_EQ(path, FList.ReadString("list", "1", "defval"));
    EXPECT_EQ("defval", FList.ReadString("list", "2", "defval"));
}

// Two programs of one bare name, and one program born again under its path, as an intruder
// re-creates itself: each is stored under a free name, and each entry acts on its own file.
TEST_F(TrashcanTest, ANameTheTrashcanHoldsIsStoredUnderAFreeOneAndEachEntryKeepsItsFile) {
    std::string first = Program("one\\setup.exe");
    std::string second = Program("two\\SETUP.EXE");
    ASSERT_TRUE(FTrash.Store(first));
    ASSERT_TRUE(FTrash.Store(second));
    std::string again = Program("one\\setup.exe");
    std::ofstream(again, std::ios::binary) << "program born again";
    ASSERT_TRUE(FTrash.Store(again));
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));
    EXPECT_EQ("program one\\setup.exe", Contents(FRoot + "Trashcan\\setup.exe"));
    EXPECT_EQ("program two\\SETUP.EXE", Contents(FRoot + "Trashcan\\SETUP (2).EXE"));
    EXPECT_EQ("program born again", Contents(FRoot + "Trashcan\\setup (3).exe"));
    EXPECT_EQ((std::vector<std::string>{first, second, first}), Entries());
    EXPECT_EQ(FRoot + "Trashcan\\setup (3).exe", FTrash.StoredPath(first)) << "the last entry of the path";

    // Restore takes the file of the last entry of its path; Erase of the other name its own file.
    EXPECT_TRUE(FTrash.Restore(first));
    EXPECT_EQ("program born again", Contents(first));
    EXPECT_FALSE(Exists(FRoot + "Trashcan\\setup (3).exe"));
    EXPECT_TRUE(FTrash.Erase(second));
    EXPECT_FALSE(Exists(FRoot + "Trashcan\\SETUP (2).EXE"));
    EXPECT_EQ("program one\\setup.exe", Contents(FRoot + "Trashcan\\setup.exe"));
    EXPECT_EQ(std::vector<std::string>{first}, Entries());
    // The record moved down with its entry: the remaining entry still finds the first file.
    DeleteFileA(first.c_str());
    EXPECT_TRUE(FTrash.Restore(first));
    EXPECT_EQ("program one\\setup.exe", Contents(first));
    EXPECT_TRUE(Entries().empty());
}

// An entry an earlier version wrote has no record: it means the stored file of its bare name,
// which no later file may take.
TEST_F(TrashcanTest, AnEntryWithoutARecordMeansTheStoredFileOfItsBareName) {
    CreateDirectoryA((FRoot + "Trashcan").c_str(), nullptr);
    std::ofstream(FRoot + "Trashcan\\evil.exe", std::ios::binary) << "stored by an earlier version";
    FList.WriteString("list", "0", "C:\\Old\\evil.exe");
    FList.WriteString("list", "1", "C:\\Old\\missing.exe");   // its copy failed back then
    std::string path = Program("apps\\evil.exe");
    std::string missing = Program("apps\\missing.exe");
    ASSERT_TRUE(FTrash.Store(path));
    ASSERT_TRUE(FTrash.Store(missing));
    EXPECT_EQ("program apps\\evil.exe", Contents(FRoot + "Trashcan\\evil (2).exe"));
    EXPECT_EQ("program apps\\missing.exe", Contents(FRoot + "Trashcan\\missing (2).exe"));
    EXPECT_TRUE(FTrash.Erase("C:\\Old\\evil.exe"));
    EXPECT_FALSE(Exists(FRoot + "Trashcan\\evil.exe"));
    EXPECT_TRUE(Exists(FRoot + "Trashcan\\evil (2).exe"));
    EXPECT_EQ((std::vector<std::string>{"C:\\Old\\missing.exe", path, missing}), Entries());
}

TEST_F(TrashcanTest, FullListIsAFailureThatCopiesAndDeletesNothing) {
    for (int slot = 0; slot <= 200; ++slot) FList.WriteString("list", std::to_string(slot), "C:\\old" + std::to_string(slot) + ".exe");
    std::string path = Program("evil.exe");
    EXPECT_FALSE(FTrash.Store(path));
    EXPECT_TRUE(Exists(path));
    EXPECT_FALSE(Exists(FRoot + "Trashcan\\evil.exe"));
    EXPECT_EQ(201u, Entries().size());
}

TEST_F(TrashcanTest, EmptyPathIsRefusedWithoutTouchingTheFolderOrTheList) {
    EXPECT_FALSE(FTrash.Store(""));
    EXPECT_FALSE(Exists(FRoot + "Trashcan"));
    EXPECT_TRUE(Entries().empty());
    // The same with the folder in place and a stored file the empty name must not reach.
    std::string path = Program("evil.exe");
    ASSERT_TRUE(FTrash.Store(path));
    EXPECT_FALSE(FTrash.Store(""));
    EXPECT_EQ(std::vector<std::string>{path}, Entries());
    EXPECT_TRUE(Exists(FRoot + "Trashcan\\evil.exe"));
}

TEST_F(TrashcanTest, OriginalThatCannotBeDeletedIsLeftInPlaceWithNoCopyAndNoEntry) {
    std::string path = Program("locked.exe");
    // Open without FILE_SHARE_DELETE: the delete is refused as for a program in use.
    THandle lock(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock.IsValid());
    EXPECT_FALSE(FTrash.Store(path));
    lock.Reset();
    EXPECT_TRUE(Exists(path));
    EXPECT_FALSE(Exists(FRoot + "Trashcan\\locked.exe"));
    EXPECT_TRUE(Entries().empty());
}

// Another program reads the file and lets it be deleted meanwhile: the deletion waits for it
// to let go (Wine shows the file as it was until then), and the move has been made.
TEST_F(TrashcanTest, AnOriginalWhoseDeletionWaitsForAnotherHandleCountsAsMoved) {
    std::string path = Program("scanned.exe");
    THandle reader(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               0, nullptr));
    ASSERT_TRUE(reader.IsValid());
    EXPECT_TRUE(FTrash.Store(path));
    reader.Reset();
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ("program scanned.exe", Contents(FRoot + "Trashcan\\scanned.exe"));
    EXPECT_EQ(std::vector<std::string>{path}, Entries());
}

// An anti-virus or backup tool holds the trash list without sharing: each operation raises the
// refused write once the files are as they were, so nothing is stored unlisted or listed unstored.
TEST_F(TrashcanTest, ATrashListThatRefusesAWriteLeavesEveryFileWhereItWas) {
    std::string stored = Program("apps\\stored.exe");
    std::string erased = Program("apps\\erased.exe");
    ASSERT_TRUE(FTrash.Store(stored));
    ASSERT_TRUE(FTrash.Store(erased));
    std::string path = Program("apps\\evil.exe");
    THandle hold(CreateFileA(FList.FileName().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(hold.IsValid());

    EXPECT_THROW(FTrash.Store(path), EIniFileError);
    EXPECT_TRUE(Exists(path));
    EXPECT_FALSE(Exists(FRoot + "Trashcan\\evil.exe"));
    EXPECT_THROW(FTrash.Restore(stored), EIniFileError);
    EXPECT_FALSE(Exists(stored));
    EXPECT_TRUE(Exists(FRoot + "Trashcan\\stored.exe"));
    EXPECT_THROW(FTrash.Erase(erased), EIniFileError);
    EXPECT_TRUE(Exists(FRoot + "Trashcan\\erased.exe"));

    hold.Reset();
    EXPECT_EQ((std::vector<std::string>{stored, erased}), Entries());
}

TEST_F(TrashcanTest, AStoredCopyThatCannotBeDeletedKeepsItsEntryOnRestoreAndErase) {
    std::string keep = Program("keep.exe");
    std::string path = Program("apps\\evil.exe");
    ASSERT_TRUE(FTrash.Store(path));
    ASSERT_TRUE(FTrash.Store(keep));
    const std::string stored = FRoot + "Trashcan\\evil.exe";
    THandle user(CreateFileA(stored.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(user.IsValid());
    EXPECT_FALSE(FTrash.Restore(path));
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(FTrash.Erase(path));
    user.Reset();
    EXPECT_TRUE(Exists(stored));
    EXPECT_EQ(2u, Entries().size());
    EXPECT_TRUE(FTrash.Erase(path));
    EXPECT_EQ(std::vector<std::string>{keep}, Entries());
}

TEST_F(TrashcanTest, AStoppedProgramCanBeStoredAtOnceBecauseKillWaitsForItsEnd) {
    std::string path = FFiles.Place("apps\\sxtrashme.exe");
    size_t first = FFiles.Start(path);
    size_t second = FFiles.Start(path);
    ASSERT_TRUE(Kill(path));
    EXPECT_FALSE(FFiles.IsRunning(first));
    EXPECT_FALSE(FFiles.IsRunning(second));
    EXPECT_TRUE(FTrash.Store(path));
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(std::vector<std::string>{path}, Entries());
}

TEST_F(TrashcanTest, RestorePutsTheFileBackAndDropsTheEntry) {
    std::string keep = Program("keep.exe");
    std::string path = Program("apps\\evil.exe");
    ASSERT_TRUE(FTrash.Store(keep));
    ASSERT_TRUE(FTrash.Store(path));
    EXPECT_TRUE(FTrash.Restore(path));
    EXPECT_EQ("program apps\\evil.exe", Contents(path));
    EXPECT_FALSE(Exists(FRoot + "Trashcan\\evil.exe"));
    EXPECT_EQ(std::vector<std::string>{keep}, Entries());
}

TEST_F(TrashcanTest, RestoreNeverOverwritesAndNeedsTheFolder) {
    std::string path = Program("apps\\evil.exe");
    std::string gone = Program("gone\\tool.exe");
    ASSERT_TRUE(FTrash.Store(path));
    ASSERT_TRUE(FTrash.Store(gone));
    Program("apps\\evil.exe");                  // a file came back at the recorded place
    RemoveDirectoryA((FRoot + "gone").c_str()); // the other's folder no longer exists
    EXPECT_FALSE(FTrash.Restore(path));
    EXPECT_FALSE(FTrash.Restore(gone));
    EXPECT_TRUE(Exists(FRoot + "Trashcan\\evil.exe"));
    EXPECT_TRUE(Exists(FRoot + "Trashcan\\tool.exe"));
    EXPECT_EQ((std::vector<std::string>{path, gone}), Entries());
}

TEST_F(TrashcanTest, EraseDeletesTheStoredFileAndItsEntryOnly) {
    std::string a = Program("a\\one.exe"), b = Program("b\\two.exe"), c = Program("c\\three.exe");
    for (const std::string& p : {a, b, c}) ASSERT_TRUE(FTrash.Store(p));
    EXPECT_TRUE(FTrash.Erase(b));
    EXPECT_FALSE(Exists(FRoot + "Trashcan\\two.exe"));
    EXPECT_EQ((std::vector<std::string>{a, c}), Entries());
    // Entry whose stored file is missing: failure, the entry stays.
    DeleteFileA((FRoot + "Trashcan\\three.exe").c_str());
    EXPECT_FALSE(FTrash.Erase(c));
    EXPECT_EQ((std::vector<std::string>{a, c}), Entries());
}

TEST_F(TrashcanTest, FolderThatCannotBeMadeRaisesTheTrashcanMessage) {
    std::ofstream(FRoot + "Trashcan") << "a file in the folder's place";
    std::string path = Program("evil.exe");
    try {
        FTrash.Store(path);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("Couldn't create a directory for the trashcan.", e.what());
    }
    EXPECT_TRUE(Exists(path));
    EXPECT_TRUE(Entries().empty());
}

} // namespace

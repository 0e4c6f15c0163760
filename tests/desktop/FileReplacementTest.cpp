// tests/desktop/FileReplacementTest.cpp -- a file's new content put in place whole or not at all:
// every step that fails leaves the old file and no scratch file, and a leftover scratch file goes
//
// A full disk, for the failed write, is a folder on a small file system: SENTINOX_FULL_FOLDER
// names it (tests/desktop/full_disk.sh mounts one); without it that case is skipped.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "desktop/FileReplacement.h"
#include "desktop/Handle.h"
#include "desktop/IniFile.h"
#include "desktop/SysUtils.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class FileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        FFolder = std::string(temp) + "SentinoxReplace-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                  "-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(FFolder.c_str(), nullptr);
        FFile = FFolder + "ROOT_white.snx";
        WriteAll(FFile, Old);
    }
    void TearDown() override {
        SetFileAttributesA(FFile.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveDirectoryA(ScratchFileName(FFile).c_str());
        DeleteFileA(ScratchFileName(FFile).c_str());
        DeleteFileA(FFile.c_str());
        RemoveDirectoryA(FFolder.c_str());
    }
    // The step that failed (the EWin32Error's message names the call), with the file still old.
    std::string FailedStep(const std::string& bytes) {
        try {
            ReplaceFileContents(FFile, bytes);
        } catch (const EWin32Error& error) {
            EXPECT_EQ(Old, ReadAll(FFile)) << "the file after a failed " << error.what();
            return error.what();
        }
        return "no failure";
    }

    static constexpr const char* Old = "[list]\r\n0=C:\\old.exe\r\n";
    std::string FFolder, FFile;
};

TEST_F(FileReplacementTest, TheNewContentReplacesTheOldAndNoScratchFileStays) {
    ReplaceFileContents(FFile, "[list]\r\n0=C:\\new.exe\r\n");
    EXPECT_EQ("[list]\r\n0=C:\\new.exe\r\n", ReadAll(FFile));
    EXPECT_FALSE(Exists(ScratchFileName(FFile)));
    ReplaceFileContents(FFolder + "fresh.snx", "x");
    EXPECT_EQ("x", ReadAll(FFolder + "fresh.snx"));
    DeleteFileA((FFolder + "fresh.snx").c_str());
}

TEST_F(FileReplacementTest, AScratchFileThatCannotBeMadeRefusesTheWrite) {
    CreateDirectoryA(ScratchFileName(FFile).c_str(), nullptr);
    EXPECT_NE(std::string::npos, FailedStep("new").find("CreateFileA"));
}

TEST_F(FileReplacementTest, ARenameThatFailsRefusesTheWriteAndRemovesTheScratchFile) {
    // Held without delete sharing, as an anti-virus or a backup tool holds a file.
    THandle holder(CreateFileA(FFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.IsValid());
    EXPECT_NE(std::string::npos, FailedStep("new").find("MoveFileExA"));
    EXPECT_FALSE(Exists(ScratchFileName(FFile)));
}

TEST_F(FileReplacementTest, AReadOnlyFileRefusesTheWriteAsWindowsRefusesTheRename) {
    SetFileAttributesA(FFile.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_NE(std::string::npos, FailedStep("new").find("MoveFileExA"));
    EXPECT_FALSE(Exists(ScratchFileName(FFile)));
}

TEST_F(FileReplacementTest, AFullDiskRefusesTheWriteAndLeavesTheOldFileWhole) {
    const char* full = std::getenv("SENTINOX_FULL_FOLDER");
    if (!full || !*full) GTEST_SKIP() << "no small file system (tests/desktop/full_disk.sh mounts one)";
    FFile = IncludeTrailingBackslash(full) + "ROOT_white.snx";
    ASSERT_EQ(Old, ReadAll(FFile)) << "full_disk.sh writes the old file before it fills the disk";
    // Far more than the few bytes the disk has left.
    EXPECT_NE(std::string::npos, FailedStep("[list]\r\n0=" + std::string(64 * 1024, 'x') + "\r\n").find("WriteFile"));
    EXPECT_FALSE(Exists(ScratchFileName(FFile)));
    // Through TIniFile: the road every per-user file takes, told as a refused write.
    TIniFile ini(FFile);
    EXPECT_THROW(ini.WriteString("list", "1", std::string(64 * 1024, 'y')), EIniFileError);
    EXPECT_EQ(Old, ReadAll(FFile));
    FFile = FFolder + "ROOT_white.snx";
}

TEST_F(FileReplacementTest, ALeftoverScratchFileIsRemovedAndNeverReadAsTheFile) {
    WriteAll(ScratchFileName(FFile), "[list]\r\n0=C:\\half.exe\r\n");
    EXPECT_EQ("C:\\old.exe", TIniFile(FFile).ReadString("list", "0", "defval"));
    EXPECT_TRUE(RemoveLeftoverScratch(FFile));
    EXPECT_FALSE(Exists(ScratchFileName(FFile)));
    EXPECT_TRUE(RemoveLeftoverScratch(FFile)) << "none left: nothing to do";
    EXPECT_EQ(Old, ReadAll(FFile));
    // One that cannot go is said so.
    CreateDirectoryA(ScratchFileName(FFile).c_str(), nullptr);
    EXPECT_FALSE(RemoveLeftoverScratch(FFile));
}

} // namespace

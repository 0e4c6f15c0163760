// tests/desktop/IniTextTest.cpp -- TIniFile's writes leave exactly the bytes the profile functions
// leave: each case applies one change to one starting text both ways and compares the files
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "desktop/IniFile.h"

namespace {

// The file is read in binary mode, so CRLF pairs, a byte-order mark and embedded zero bytes reach
// the comparison unchanged. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps each "\r\n" as written; text mode on Windows would turn it into "\r\r\n".
// Writing a std::string also writes any embedded zero bytes.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The two optional fields choose the operation. A null Key erases Section, a nullopt Value deletes
// Key, and anything else writes Value.
struct TProfileCase {
    const char* What;
    const char* Start;
    const char* Section;
    const char* Key;                  // nullptr: the whole section is erased
    std::optional<std::string> Value; // nullopt: the key is deleted
};

// Each case's Start text is written to both files before its one change is applied.
const TProfileCase gCases[] = {
    {"a new file", "", "list", "0", "C:\\a b\\x.exe"},
    {"a new key last in its section", "[list]\r\n0=a\r\n[x]\r\ny=1\r\n", "list", "1", "b"},
    {"a new section last", "[list]\r\n0=a\r\n", "other", "k", "v"},
    {"a key changed in place, other case", "[LIST]\r\nK=old\r\nz=1\r\n", "list", "k", "new"},
    {"leading blanks of a value dropped", "[s]\r\na=1\r\n", "s", "b", "  spaced value  "},
    {"blanks around keys and sections", "  [ s ]  \r\n  a  =  1  \r\n", "s", "b", "2"},
    {"blank lines, comments and lines without =", "; c\r\n\r\n[list]\r\n 0 = a \r\nnoequals\r\n\r\n;c2\r\n",
     "list", "1", "n"},
    {"LF line ends and no last line end", "[list]\n0=a\n\n[x]\ny=1", "list", "1", "n"},
    {"lines before the first section", "junk line\r\nk0=v0\r\n[list]\r\n0=a\r\n", "list", "1", "b"},
    {"of two sections of one name, the first", "[s]\r\na=1\r\n[t]\r\nb=2\r\n[s]\r\nc=3\r\n", "s", "c", "9"},
    {"a section header without its bracket", "[s\r\na=1\r\n", "s", "b", "2"},
    {"text after a section's bracket", "[s]junk\r\na=1\r\n", "s", "b", "2"},
    {"a UTF-8 byte-order mark", "\xEF\xBB\xBF[s]\r\na=1\r\n", "s", "b", "2"},
    {"8-bit text", "[s]\r\na=\xE9t\xE9\r\n", "s", "b", "\xE0 la carte"},
    {"a key without = given a value", "[s]\r\nx\r\n", "s", "x", "1"},
    {"a key deleted", "[list]\r\n0=a\r\n1=b\r\n2=c\r\n", "list", "1", std::nullopt},
    {"a key deleted from the first of two sections", "[s]\r\na=1\r\n[s]\r\na=2\r\n", "s", "a", std::nullopt},
    {"a section erased", "[list]\r\n0=a\r\n[other]\r\nk=v\r\n[x]\r\n", "other", nullptr, std::nullopt},
    {"an empty section erased", "[a]\r\n[b]\r\nx=1\r\n", "a", nullptr, std::nullopt},
};

class IniTextTest : public ::testing::TestWithParam<TProfileCase> {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The folder name carries the process id, so two test programs running at once never share
        // files. The trailing backslash lets the file names be appended directly.
        FFolder = std::string(temp) + "SentinoxIniText-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(FFolder.c_str(), nullptr);
    }
    void TearDown() override {
        // Both files are removed first because RemoveDirectoryA fails on a folder that still holds
        // files.
        for (const char* name : {"ours.ini", "profile.ini"}) DeleteFileA((FFolder + name).c_str());
        RemoveDirectoryA(FFolder.c_str());
    }
    std::string FFolder;
};

TEST_P(IniTextTest, AWriteLeavesTheBytesTheProfileFunctionsLeave) {
    const TProfileCase& c = GetParam();
    const std::string ours = FFolder + "ours.ini", profile = FFolder + "profile.ini";
    WriteAll(ours, c.Start);
    WriteAll(profile, c.Start);

    // The same three-way choice as the profile call below, made on TIniFile's copy of the file.
    TIniFile ini(ours);
    if (!c.Key)
        ini.EraseSection(c.Section);
    else if (c.Value)
        ini.WriteString(c.Section, c.Key, *c.Value);
    else
        ini.DeleteKey(c.Section, c.Key);
    // For the profile function, a null key name erases the section and a null string deletes the
    // key, matching the three cases of TProfileCase.
    ASSERT_TRUE(WritePrivateProfileStringA(c.Section, c.Key, c.Value ? c.Value->c_str() : nullptr, profile.c_str()));
    // A call with all three arguments null flushes the profile cache, so the file is complete on
    // disk before it is read.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, profile.c_str());

    // c.What names the failing case in the test output.
    EXPECT_EQ(ReadAll(profile), ReadAll(ours)) << c.What;
}

// One test instance runs for each entry of gCases.
INSTANTIATE_TEST_SUITE_P(Cases, IniTextTest, ::testing::ValuesIn(gCases));

} // namespace

namespace {

// A hand-made file of UTF-16 text: changed as the profile functions change it, not as bytes.
TEST(IniTextUtf16, AWriteToAUtf16FileKeepsItsTextForm) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string ours = std::string(temp) + "SentinoxUtf16-ours.ini", profile = std::string(temp) + "SentinoxUtf16-profile.ini";
    // The count of 22 keeps the embedded zeros: a 2-byte mark plus ten UTF-16 characters of 2
    // bytes each. "1" is split off so that "\0" followed by "1" is not read as the octal escape
    // "\01".
    const std::string start("\xFF\xFE[\0s\0]\0\r\0\n\0a\0=\0" "1\0\r\0\n\0", 22);
    WriteAll(ours, start);
    WriteAll(profile, start);
    TIniFile(ours).WriteString("s", "b", "2");
    ASSERT_TRUE(WritePrivateProfileStringA("s", "b", "2", profile.c_str()));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, profile.c_str());
    EXPECT_EQ(ReadAll(profile), ReadAll(ours));
    // Reading back through a fresh TIniFile shows the existing key still decodes as UTF-16 after
    // the write.
    EXPECT_EQ("1", TIniFile(ours).ReadString("s", "a", ""));
    DeleteFileA(ours.c_str());
    DeleteFileA(profile.c_str());
}

} // namespace

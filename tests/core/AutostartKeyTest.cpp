// tests/core/AutostartKeyTest.cpp -- command-line normalisation, the slot rule between the
// White and Black Lists, and reading and cleaning an autostart key
//
// Registry tests work in HKCU\Software\SentinoxTest\AutostartKey\<test>, deleted in TearDown;
// list files live in a folder of their own under %TEMP%.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "SleeperProcesses.h"
#include "WideValues.h"
#include "core/AutostartKey.h"
#include "desktop/IniFile.h"
#include "desktop/Registry.h"

namespace {

using TName = TAutostartKey::TValueName;

// One input command line and the text NormalizeCommandLine is expected to give for it.
struct TNormalizeCase {
    const char* CommandLine;
    const char* Expected;
};

// Quotes of either kind are dropped wherever they stand, and the line is cut right after the first
// lower-case ".exe" in the name part, which follows the last "\" or ":". In the "/log
// C:\Temp\log.txt" case the last "\" lies in the arguments, and "log.txt" holds no ".exe", so
// nothing is cut.
const TNormalizeCase NormalizeCases[] = {
    {R"("C:\Program Files\Tool\tool.exe" -start /quiet)", R"(C:\Program Files\Tool\tool.exe)"},
    {R"(C:\Tools\tool.exe)", R"(C:\Tools\tool.exe)"},
    // Upper-case extension: no cut, only the quotes go.
    {R"("C:\TOOLS\TOOL.EXE" -min)", R"(C:\TOOLS\TOOL.EXE -min)"},
    // An argument holding "\" moves the cut point into the arguments: the line comes back whole.
    {R"("C:\Tools\tool.exe" /log C:\Temp\log.txt)", R"(C:\Tools\tool.exe /log C:\Temp\log.txt)"},
    {R"(rundll32.exe shell32.dll,Control_RunDLL)", R"(rundll32.exe)"},
    {R"(C:\Windows\rundll32.exe x,y)", R"(C:\Windows\rundll32.exe)"},
    // Drive-relative: the folder part ends at the ":".
    {R"(D:setup.exe /auto)", R"(D:setup.exe)"},
    // The first ".exe" of the name part wins, even inside a longer word.
    {R"(C:\Apps\my.executor.exe)", R"(C:\Apps\my.exe)"},
    {R"(C:\Apps\plain.com -x)", R"(C:\Apps\plain.com -x)"},
    {R"('C:\Single Quoted\app.exe' -a)", R"(C:\Single Quoted\app.exe)"},
    {R"("C:\Mixed'Quotes\app.exe")", R"(C:\MixedQuotes\app.exe)"},
    {R"("")", ""},
    {R"('')", ""},
    {"", ""},
};

// Each failure names its input, since every case runs in the one test.
TEST(NormalizeCommandLine, CutsAfterTheProgramAndDropsTheQuotes) {
    for (const TNormalizeCase& c : NormalizeCases)
        EXPECT_EQ(c.Expected, NormalizeCommandLine(c.CommandLine)) << "command line: " << c.CommandLine;
}

// A wide text and the narrow form AutostartText should give for it.
struct TTextCase {
    const wchar_t* Text;
    const char* Expected;
};

// Code page 1252 holds "\u00E9" but neither "\u0100" (its best fit is "A") nor "\u4E2D".
const TTextCase TextCases[] = {
    {L"C:\\Apps\\tool.exe -x", "C:\\Apps\\tool.exe -x"},
    {L"C:\\Caf\u00E9\\tool.exe", "C:\\Caf\xE9" "\\tool.exe"},
    {L"", ""},
    {L"x?", "x?"},
    {L"x\u4E2D", "x<U+4E2D>"},
    {L"C:\\\u0100\\a.exe", "C:\\<U+0100>\\a.exe"},
    {L"C:\\\u00E9\u4E2D\\a.exe", "C:\\\xE9" "<U+4E2D>\\a.exe"},
    // A pair of surrogates is one character; a lone one is kept as it is.
    {L"x\U0001F600y", "x<U+1F600>y"},
    {L"x\xD800y", "x<U+D800>y"},
    // Text that reads like an escape has its "<" escaped, so it stays apart from the character.
    {L"x<U+4E2D>", "x<U+003C>U+4E2D>"},
    {L"x<u+4e2d>", "x<U+003C>u+4e2d>"},
    {L"<U+", "<U+003C>U+"},
    {L"a<b> <U", "a<b> <U"},
};

// Which characters convert depends on the ANSI code page, so the table holds only under 1252; on
// any other code page the test is skipped rather than failed.
TEST(AutostartText, IsTheAnsiTextWhereItConvertsAndEscapesWhatItCannotHold) {
    if (GetACP() != 1252) GTEST_SKIP() << "the cases are written for code page 1252, this is " << GetACP();
    for (const TTextCase& c : TextCases)
        EXPECT_EQ(c.Expected, AutostartText(c.Text)) << "case giving " << c.Expected;
}

// Checks every ordered pair of distinct texts. The set holds texts a lossy conversion would merge:
// a literal "?" against a character the code page lacks, "A" against a character whose best fit is
// "A", and an escape written as text against the character it names.
TEST(AutostartText, NeverGivesTwoTextsTheSameForm) {
    const std::wstring texts[] = {L"x?", L"x\u4E2D", L"x\u4E01", L"x<U+4E2D>", L"x<U+003C>U+4E2D>", L"xA", L"x\u0100"};
    for (const std::wstring& a : texts)
        for (const std::wstring& b : texts)
            if (a != b) {
                EXPECT_NE(AutostartText(a), AutostartText(b)) << AutostartText(a);
            }
}

// Two list files in a temporary folder; TSleeperProcesses is used only for the folder it makes.
class SortCommandLineTest : public ::testing::Test {
protected:
    SortCommandLineTest()
        : FWhite(FFolder.Folder() + "TESTER_white.snx"), FBlack(FFolder.Folder() + "TESTER_black.snx") {}
    TSleeperProcesses FFolder;   // only its folder
    TIniFile FWhite, FBlack;
};

// For each case all 201 slots, 0 through 200, of both lists are filled, and the program stands
// only at the given slot, so the verdict rests on slot order alone. With a white slot of 5 and a
// black slot of 2, Black wins; at 3 and 3, White wins. A slot of -1 matches no index, so the
// program is not on that list.
TEST_F(SortCommandLineTest, TheLowestSlotDecidesAndTheWhiteListGoesFirstAtOneSlot) {
    struct TSlotCase {
        int WhiteSlot, BlackSlot;   // -1: not on that list
        TListVerdict Expected;
    };
    const TSlotCase cases[] = {
        {5, 2, TListVerdict::Black}, {2, 5, TListVerdict::White}, {3, 3, TListVerdict::White},
        {-1, 0, TListVerdict::Black}, {200, -1, TListVerdict::White}, {-1, 200, TListVerdict::Black},
        {-1, -1, TListVerdict::New},
    };
    const std::string program = "C:\\Apps\\tool.exe";
    for (const TSlotCase& c : cases) {
        for (int slot = 0; slot <= 200; ++slot) {
            FWhite.WriteString("list", std::to_string(slot), slot == c.WhiteSlot ? program : "C:\\w" + std::to_string(slot) + ".exe");
            FBlack.WriteString("list", std::to_string(slot), slot == c.BlackSlot ? program : "C:\\b" + std::to_string(slot) + ".exe");
        }
        EXPECT_EQ(c.Expected, SortCommandLine(FWhite, FBlack, program))
            << "white slot " << c.WhiteSlot << ", black slot " << c.BlackSlot;
    }
}

// The own command is the quoted path followed by " -s". Both that form and the unquoted form
// normalise back to the bare path, which slot 0 of the White List holds, so either form is judged
// White.
TEST_F(SortCommandLineTest, TheOwnValueIsWhiteQuotedAndAsEarlierVersionsWroteIt) {
    const std::string program = "C:\\Program Files\\Sentinox\\sentinox.exe";
    FWhite.WriteString("list", "0", program);   // what the start-up puts on the White List
    const std::string quoted = OwnAutostartCommand(program);
    EXPECT_EQ("\"" + program + "\" -s", quoted);
    for (const std::string& written : {quoted, program + " -s"})
        EXPECT_EQ(TListVerdict::White, SortCommandLine(FWhite, FBlack, NormalizeCommandLine(written))) << written;
}

// The comparison is exact: an upper-case White entry does not match the mixed-case program, so the
// Black entry at slot 7 decides. "def" is treated as a free slot and matches nothing. A trailing
// space is enough to make a line New.
TEST_F(SortCommandLineTest, ComparesExactlyAndSkipsFreeSlots) {
    FWhite.WriteString("list", "0", "C:\\APPS\\TOOL.EXE");
    FWhite.WriteString("list", "1", "def");          // the scan's free-slot text: free
    FBlack.WriteString("list", "7", "C:\\Apps\\tool.exe");
    EXPECT_EQ(TListVerdict::Black, SortCommandLine(FWhite, FBlack, "C:\\Apps\\tool.exe"));
    EXPECT_EQ(TListVerdict::New, SortCommandLine(FWhite, FBlack, "def"));
    EXPECT_EQ(TListVerdict::New, SortCommandLine(FWhite, FBlack, "C:\\Apps\\tool.exe "));
}

// Slots written as empty text read back as "", yet an empty command line still finds no match and
// is judged New.
TEST_F(SortCommandLineTest, AnEmptyCommandLineMatchesNoEmptiedSlot) {
    // "3=" reads back as "", not as the free-slot text.
    FWhite.WriteString("list", "3", "");
    FBlack.WriteString("list", "0", "");
    EXPECT_EQ(TListVerdict::New, SortCommandLine(FWhite, FBlack, ""));
}

// Each test works in its own subkey named after the test, and TearDown deletes the shared parent
// key, which removes every test's values.
class AutostartKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        FPath = std::string("Software\\SentinoxTest\\AutostartKey\\") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        FRegistry.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(FRegistry.OpenKey(FPath, true));
    }
    void TearDown() override {
        FRegistry.CloseKey();
        FRegistry.DeleteKey("\\Software\\SentinoxTest\\AutostartKey");
    }
    // Opens a new read-only TAutostartKey and returns its value names sorted, so comparisons do
    // not depend on the registry's enumeration order.
    std::vector<std::string> ValueNames() {
        TAutostartKey key(HKEY_CURRENT_USER, FPath);
        std::vector<std::string> names;
        for (const TAutostartKey::TValueName& name : key.Names()) names.push_back(name.Text());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string FPath;
    TRegistry FRegistry;
};

// Names lists all six values, including the number and the binary value. ReadCommandLine accepts
// only text values that leave a command line after normalisation. For REG_EXPAND_SZ, Written keeps
// the %SystemRoot% reference and Expanded holds the variable's value.
TEST_F(AutostartKeyTest, ReadsTextValuesNormalisedAndSkipsWhatIsNoCommandLine) {
    FRegistry.WriteString("quoted", R"("C:\Program Files\Tool\tool.exe" -tray)");
    FRegistry.WriteExpandString("expand", R"(%SystemRoot%\helper.exe /x)");
    FRegistry.WriteInteger("number", 1);
    const unsigned char bytes[] = {'C', ':', '\\', 'a', '.', 'e', 'x', 'e'};
    FRegistry.WriteBinaryData("bytes", bytes, sizeof(bytes));
    FRegistry.WriteString("empty", "");
    FRegistry.WriteString("quotes only", R"("")");

    TAutostartKey key(HKEY_CURRENT_USER, FPath);
    ASSERT_TRUE(key.IsOpen());
    EXPECT_EQ(6u, key.Names().size());
    // Both fields start as "untouched", so the test shows that a successful read overwrites each
    // of them.
    TCommandLine commandLine{"untouched", "untouched"};
    ASSERT_TRUE(key.ReadCommandLine(TName(L"quoted"), commandLine));
    EXPECT_EQ(R"(C:\Program Files\Tool\tool.exe)", commandLine.Written);
    EXPECT_EQ(R"(C:\Program Files\Tool\tool.exe)", commandLine.Expanded);
    ASSERT_TRUE(key.ReadCommandLine(TName(L"expand"), commandLine));
    EXPECT_EQ(R"(%SystemRoot%\helper.exe)", commandLine.Written);
    char systemRoot[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableA("SystemRoot", systemRoot, MAX_PATH), 0u);
    EXPECT_EQ(std::string(systemRoot) + R"(\helper.exe)", commandLine.Expanded);
    for (const wchar_t* name : {L"number", L"bytes", L"empty", L"quotes only"})
        EXPECT_FALSE(key.ReadCommandLine(TName(name), commandLine)) << TName(name).Text();
}

// A REG_EXPAND_SZ value names its program both ways: a list entry of either form matches it, the
// lower slot of the two deciding, and removal by either form takes it. A text value (REG_SZ)
// is taken as written, as autostart takes it.
class AutostartKeyExpandTest : public AutostartKeyTest {
protected:
    // The process variable SXTESTAPPS is set before the two values are written. "expand" refers to
    // it as REG_EXPAND_SZ, and "text" as a plain REG_SZ.
    void SetUp() override {
        AutostartKeyTest::SetUp();
        SetEnvironmentVariableA("SXTESTAPPS", R"(C:\Apps\Expanded)");
        FRegistry.WriteExpandString("expand", R"("%SXTESTAPPS%\tool.exe" -tray)");
        FRegistry.WriteString("text", R"(%SXTESTAPPS%\plain.exe)");
    }
    void TearDown() override {
        SetEnvironmentVariableA("SXTESTAPPS", nullptr);
        AutostartKeyTest::TearDown();
    }
    // Reads through a new key object. A failed read is reported by EXPECT_TRUE, and the returned
    // command line is then left empty.
    TCommandLine CommandLineOf(const wchar_t* name) {
        TCommandLine commandLine;
        EXPECT_TRUE(TAutostartKey(HKEY_CURRENT_USER, FPath).ReadCommandLine(TName(name), commandLine));
        return commandLine;
    }
    const std::string Written = R"(%SXTESTAPPS%\tool.exe)";
    const std::string Expanded = R"(C:\Apps\Expanded\tool.exe)";
};

// A REG_EXPAND_SZ value matches a list entry in either its written or its expanded form, and the
// lower slot decides even when the two lists hold different forms. At an equal slot White goes
// first. The comparison is case-exact, so an expanded entry in other letter case gives New.
TEST_F(AutostartKeyExpandTest, AnEntryOfEitherFormMatchesAndTheLowerSlotDecides) {
    const TCommandLine expand = CommandLineOf(L"expand");
    EXPECT_EQ(Written, expand.Written);
    EXPECT_EQ(Expanded, expand.Expanded);
    const TCommandLine text = CommandLineOf(L"text");
    EXPECT_EQ(R"(%SXTESTAPPS%\plain.exe)", text.Written);
    EXPECT_EQ(text.Written, text.Expanded);

    struct TFormCase {
        const char* What;
        std::map<int, std::string> White, Black;
        TListVerdict Expected;
    } const cases[] = {
        {"Black List, as written", {}, {{4, Written}}, TListVerdict::Black},
        {"Black List, expanded", {}, {{4, Expanded}}, TListVerdict::Black},
        {"White List, expanded", {{0, Expanded}}, {}, TListVerdict::White},
        {"white as written in 3, black expanded in 1", {{3, Written}}, {{1, Expanded}}, TListVerdict::Black},
        {"white expanded in 1, black as written in 1", {{1, Expanded}}, {{1, Written}}, TListVerdict::White},
        {"expanded in other letter case", {}, {{0, R"(c:\apps\expanded\tool.exe)"}}, TListVerdict::New},
        {"neither", {{0, R"(C:\Apps\Other\tool.exe)"}}, {}, TListVerdict::New},
    };
    // Each case gets new list files in a new folder, so no slot from one case stays behind for the
    // next.
    for (const TFormCase& c : cases) {
        TSleeperProcesses folder;   // only its folder
        TIniFile white(folder.Folder() + "TESTER_white.snx"), black(folder.Folder() + "TESTER_black.snx");
        for (const auto& [slot, entry] : c.White) white.WriteString("list", std::to_string(slot), entry);
        for (const auto& [slot, entry] : c.Black) black.WriteString("list", std::to_string(slot), entry);
        EXPECT_EQ(c.Expected, SortCommandLine(white, black, expand)) << c.What;
    }
}

// Removal ignores letter case. The expanded path "plain.exe" leaves "text" standing, because a
// REG_SZ value is matched only as written, while the expanded tool path in mixed case removes
// "expand". Rewritten without quotes, "expand" is then removed by its written form too.
TEST_F(AutostartKeyExpandTest, RemovalByEitherFormTakesTheValueAndATextValueStaysAsWritten) {
    EXPECT_EQ(0, TAutostartKey(HKEY_CURRENT_USER, FPath, true).RemoveValuesContaining(R"(C:\Apps\Expanded\plain.exe)"));
    EXPECT_EQ(1, TAutostartKey(HKEY_CURRENT_USER, FPath, true).RemoveValuesContaining(R"(c:\APPS\expanded\TOOL.EXE)"));
    EXPECT_EQ((std::vector<std::string>{"text"}), ValueNames());
    FRegistry.WriteExpandString("expand", R"(%SXTESTAPPS%\tool.exe)");
    EXPECT_EQ(1, TAutostartKey(HKEY_CURRENT_USER, FPath, true).RemoveValuesContaining(Written));
    EXPECT_EQ((std::vector<std::string>{"text"}), ValueNames());
}

// For each length, the value holds the path followed by " -x", and the read must give back the
// full path without the arguments, so cutting the value short at any point would show.
TEST_F(AutostartKeyTest, AValueOfAnyLengthIsReadWhole) {
    // Around the length one query reads, and far past it.
    for (const size_t folderLength : {1023u, 1024u, 1025u, 1026u, 5000u}) {
        const std::string folder = "C:\\" + std::string(folderLength, 'a');
        FRegistry.WriteString("long", folder + "\\tool.exe -x");
        TAutostartKey key(HKEY_CURRENT_USER, FPath);
        TCommandLine commandLine;
        ASSERT_TRUE(key.ReadCommandLine(TName(L"long"), commandLine)) << folderLength;
        EXPECT_EQ(folder + "\\tool.exe", commandLine.Written) << folderLength;
    }
}

// Names are taken when the key object is made, so "going" is still listed after it is deleted;
// ReadCommandLine then returns false for it instead of failing the test.
TEST_F(AutostartKeyTest, AValueDeletedAfterTheNamesWereTakenIsSkipped) {
    FRegistry.WriteString("going", R"(C:\a.exe)");
    TAutostartKey key(HKEY_CURRENT_USER, FPath);
    ASSERT_EQ(1u, key.Names().size());
    FRegistry.DeleteValue("going");
    TCommandLine commandLine;
    EXPECT_FALSE(key.ReadCommandLine(TName(L"going"), commandLine));
}

// A key that does not exist leaves the object unopened with no names, and removal from it returns
// 0 even when it is asked to open the key for writing.
TEST_F(AutostartKeyTest, AMissingKeyHasNoValues) {
    TAutostartKey key(HKEY_CURRENT_USER, FPath + "\\absent");
    EXPECT_FALSE(key.IsOpen());
    EXPECT_TRUE(key.Names().empty());
    EXPECT_EQ(0, TAutostartKey(HKEY_CURRENT_USER, FPath + "\\absent", true).RemoveValuesContaining("C:\\a.exe"));
}

// A value is removed when its command line contains the path anywhere, ignoring case and quotes,
// including where the path is an argument of another program; the number value and the unrelated
// path stay.
TEST_F(AutostartKeyTest, RemovesEveryValueThatContainsThePathIgnoringCaseAndQuotes) {
    FRegistry.WriteString("exact", R"(C:\Bad\bad.exe)");
    FRegistry.WriteString("quoted upper", R"("C:\BAD\BAD.EXE" -silent)");
    FRegistry.WriteString("as argument", R"(C:\Windows\runner.exe C:\bad\Bad.exe)");
    FRegistry.WriteString("other", R"(C:\Good\good.exe)");
    FRegistry.WriteInteger("number", 7);

    TAutostartKey key(HKEY_CURRENT_USER, FPath, true);
    EXPECT_EQ(3, key.RemoveValuesContaining(R"(C:\Bad\bad.exe)"));
    EXPECT_EQ((std::vector<std::string>{"number", "other"}), ValueNames());
}

// An empty path matches nothing, not even the quotes-only value, whose text is empty once the
// quotes are gone.
TEST_F(AutostartKeyTest, AnEmptyPathRemovesNothing) {
    FRegistry.WriteString("a", R"(C:\a.exe)");
    FRegistry.WriteString("b", R"("")");
    TAutostartKey key(HKEY_CURRENT_USER, FPath, true);
    EXPECT_EQ(0, key.RemoveValuesContaining(""));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ValueNames());
}

// Names and command lines the ANSI code page cannot hold: read as "?" they would be one value.
class AutostartKeyWideTest : public AutostartKeyTest {
protected:
    // Four values that would merge if read through the ANSI calls: a literal "x?", a name that
    // reads as "x?" once its character is lost, a path with a character the code page lacks, and a
    // path that really holds "?".
    void SetUp() override {
        AutostartKeyTest::SetUp();
        ASSERT_TRUE(WriteWideString(HKEY_CURRENT_USER, FPath, L"x?", L"C:\\Apps\\Good\\good.exe"));
        ASSERT_TRUE(WriteWideString(HKEY_CURRENT_USER, FPath, L"x\u4E2D", L"\"C:\\Apps\\Evil\\evil.exe\" -hide"));
        ASSERT_TRUE(WriteWideString(HKEY_CURRENT_USER, FPath, L"x\u4E01", L"C:\\Apps\\\u4E2D\\tool.exe"));
        ASSERT_TRUE(WriteWideString(HKEY_CURRENT_USER, FPath, L"lossy", L"C:\\Apps\\?\\tool.exe"));
    }
    // All four values are REG_SZ, so Written and Expanded must be equal; only Written is returned.
    std::string CommandLineOf(const TAutostartKey& key, const TName& name) {
        TCommandLine commandLine;
        EXPECT_TRUE(key.ReadCommandLine(name, commandLine)) << name.Text();
        EXPECT_EQ(commandLine.Written, commandLine.Expanded) << name.Text();
        return commandLine.Written;
    }
    // The form AutostartText gives the path holding the character the code page lacks; lists and
    // removal see the value under this form.
    const std::string NonAnsiTool = "C:\\Apps\\" + AutostartText(L"\u4E2D") + "\\tool.exe";
};

// Each value appears under a name of its own, with the lost characters escaped, and each read
// returns that value's own command line rather than the one of a namesake.
TEST_F(AutostartKeyWideTest, EveryValueIsSeenUnderANameOfItsOwnWithItsOwnCommandLine) {
    const TAutostartKey key(HKEY_CURRENT_USER, FPath);
    std::vector<std::string> expected = {AutostartText(L"x\u4E01"), AutostartText(L"x\u4E2D"), "lossy", "x?"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, ValueNames());
    EXPECT_EQ("C:\\Apps\\Good\\good.exe", CommandLineOf(key, TName(L"x?")));
    EXPECT_EQ("C:\\Apps\\Evil\\evil.exe", CommandLineOf(key, TName(L"x\u4E2D")));
    EXPECT_EQ(NonAnsiTool, CommandLineOf(key, TName(L"x\u4E01")));
    EXPECT_EQ("C:\\Apps\\?\\tool.exe", CommandLineOf(key, TName(L"lossy")));
}

// A White entry with a literal "?" fits only the "lossy" value, not the value whose path holds the
// missing character, because that value reads in its escaped form, which a Black entry then
// matches.
TEST_F(AutostartKeyWideTest, ACommandLineTheCodePageCannotHoldIsNotWhiteByItsLossyForm) {
    TSleeperProcesses folder;   // only its folder
    TIniFile white(folder.Folder() + "TESTER_white.snx"), black(folder.Folder() + "TESTER_black.snx");
    white.WriteString("list", "0", "C:\\Apps\\?\\tool.exe");
    const TAutostartKey key(HKEY_CURRENT_USER, FPath);
    EXPECT_EQ(TListVerdict::New, SortCommandLine(white, black, CommandLineOf(key, TName(L"x\u4E01"))));
    // Decided on as it is: the form it was listed under finds it again.
    black.WriteString("list", "0", NonAnsiTool);
    EXPECT_EQ(TListVerdict::Black, SortCommandLine(white, black, CommandLineOf(key, TName(L"x\u4E01"))));
}

// Each removal takes exactly one value, found by its escaped name. WideValues reads the key back
// through wide names, so the two values left can be told apart from the two removed.
TEST_F(AutostartKeyWideTest, RemovesTheMatchingValueByItsOwnName) {
    TAutostartKey key(HKEY_CURRENT_USER, FPath, true);
    EXPECT_EQ(1, key.RemoveValuesContaining("C:\\Apps\\Evil\\evil.exe"));
    EXPECT_EQ(1, key.RemoveValuesContaining(NonAnsiTool));
    const std::map<std::wstring, std::wstring> expected = {{L"x?", L"C:\\Apps\\Good\\good.exe"},
                                                           {L"lossy", L"C:\\Apps\\?\\tool.exe"}};
    EXPECT_EQ(expected, WideValues(HKEY_CURRENT_USER, FPath));
}

// The environment variables of a table, by name in any letter case.
TEnvironmentLookup TableLookup(std::map<std::wstring, std::wstring> table) {
    // Searches the table in order with an invariant, case-insensitive comparison, and the first
    // match fills valueOut; an unknown name leaves valueOut untouched and returns false.
    return [table = std::move(table)](const std::wstring& name, std::wstring& valueOut) {
        for (const auto& [known, value] : table)
            if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, known.c_str(), -1, name.c_str(), -1) == CSTR_EQUAL) {
                valueOut = value;
                return true;
            }
        return false;
    };
}

// An unknown name keeps its opening "%", and the search goes on from the "%" that closed it.
// "%unknown%A%" keeps "%unknown" and then expands "%A%" to "[a]". In "%%A%" the empty name between
// the first two "%" is unknown, so one "%" stays before "[a]".
TEST(ExpandEnvironmentText, PutsInKnownNamesAndLeavesEveryOtherPercentAsWritten) {
    const TEnvironmentLookup lookup = TableLookup({{L"A", L"[a]"}, {L"Empty", L""}, {L"Long Name", L"[long]"}});
    const struct {
        const wchar_t* Text;
        const wchar_t* Expected;
    } cases[] = {
        {L"%A%\\x.exe", L"[a]\\x.exe"},
        {L"%a%%A%", L"[a][a]"},
        {L"%Long Name%", L"[long]"},
        {L"%Empty%\\x.exe", L"\\x.exe"},
        // Unknown: the "%" stays and the search goes on from the next one.
        {L"%unknown%\\x.exe", L"%unknown%\\x.exe"},
        {L"%unknown%A%", L"%unknown[a]"},
        {L"100%", L"100%"},
        {L"%%A%", L"%[a]"},
        {L"%", L"%"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.Expected), ExpandEnvironmentText(c.Text, lookup)) << AutostartText(c.Text);
}

// A log-on start on 64-bit Windows is a 64-bit program: its %ProgramFiles% is the folder WOW64
// shows this process as ProgramW6432, not "C:\Program Files (x86)".
class LogonEnvironmentTest : public ::testing::Test {
protected:
    // Saves the four variables, recording std::nullopt where one is unset, and then sets the
    // layout a 32-bit process sees under WOW64.
    void SetUp() override {
        for (const wchar_t* name : Names) {
            wchar_t value[MAX_PATH] = {};
            const bool set = GetEnvironmentVariableW(name, value, MAX_PATH) > 0;
            FSaved.push_back({name, set ? std::optional<std::wstring>(value) : std::nullopt});
        }
        SetEnvironmentVariableW(L"ProgramFiles", L"C:\\Program Files (x86)");
        SetEnvironmentVariableW(L"CommonProgramFiles", L"C:\\Program Files (x86)\\Common Files");
        SetEnvironmentVariableW(L"ProgramW6432", L"C:\\Program Files");
        SetEnvironmentVariableW(L"CommonProgramW6432", L"C:\\Program Files\\Common Files");
    }
    // Puts each saved value back, and deletes the variables that were unset before the test.
    void TearDown() override {
        for (const auto& [name, value] : FSaved) SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
    // Starts from "(not set)", so a lookup that leaves the output untouched can be told apart from
    // one that gives an empty value.
    static std::wstring Value(const wchar_t* name, bool wow64) {
        std::wstring value = L"(not set)";
        LogonEnvironmentValue(name, value, wow64);
        return value;
    }
    static constexpr const wchar_t* Names[] = {L"ProgramFiles", L"CommonProgramFiles", L"ProgramW6432",
                                               L"CommonProgramW6432"};
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> FSaved;
};

// With wow64 true, ProgramFiles and CommonProgramFiles take the values of their W6432 names,
// matched in any letter case.
TEST_F(LogonEnvironmentTest, On64BitWindowsTheProgramFoldersAreThe64BitOnes) {
    EXPECT_EQ(L"C:\\Program Files", Value(L"ProgramFiles", true));
    EXPECT_EQ(L"C:\\Program Files", Value(L"programfiles", true));
    EXPECT_EQ(L"C:\\Program Files\\Common Files", Value(L"CommonProgramFiles", true));
    // The 32-bit ones keep their own names, in the 64-bit environment too.
    SetEnvironmentVariableW(L"ProgramFiles(x86)", L"C:\\Program Files (x86)");
    EXPECT_EQ(L"C:\\Program Files (x86)", Value(L"ProgramFiles(x86)", true));
    SetEnvironmentVariableW(L"ProgramFiles(x86)", nullptr);
}

// With wow64 false, or with ProgramW6432 removed, ProgramFiles is the process's own value. A
// variable set to "" gives "", while an unset one leaves the output at "(not set)".
TEST_F(LogonEnvironmentTest, On32BitWindowsOrWithoutThe64BitNamesEveryNameIsTheProcesssOwn) {
    EXPECT_EQ(L"C:\\Program Files (x86)", Value(L"ProgramFiles", false));
    EXPECT_EQ(L"C:\\Program Files (x86)\\Common Files", Value(L"CommonProgramFiles", false));
    SetEnvironmentVariableW(L"ProgramW6432", nullptr);
    EXPECT_EQ(L"C:\\Program Files (x86)", Value(L"ProgramFiles", true));
    SetEnvironmentVariableW(L"SXTESTEMPTY", L"");
    EXPECT_EQ(L"", Value(L"SXTESTEMPTY", true));
    SetEnvironmentVariableW(L"SXTESTEMPTY", nullptr);
    EXPECT_EQ(L"(not set)", Value(L"SXTESTEMPTY", true));
}

// HKEY_LOCAL_MACHINE on 64-bit Windows gives the 64-bit view first and then the 32-bit one. Every
// other combination gives the single flag 0.
TEST(AutostartViews, HklmHasBothViewsOn64BitWindowsAndEveryOtherKeyOne) {
    EXPECT_EQ((std::vector<REGSAM>{KEY_WOW64_64KEY, KEY_WOW64_32KEY}), AutostartViews(HKEY_LOCAL_MACHINE, true));
    EXPECT_EQ(std::vector<REGSAM>{0}, AutostartViews(HKEY_CURRENT_USER, true));
    EXPECT_EQ(std::vector<REGSAM>{0}, AutostartViews(HKEY_LOCAL_MACHINE, false));
    EXPECT_EQ(std::vector<REGSAM>{0}, AutostartViews(HKEY_CURRENT_USER, false));
}

// A view flag names the view a key is read and cleaned in; on 32-bit Windows there is one.
TEST_F(AutostartKeyTest, AKeyOpenedInAViewReadsAndCleansIt) {
    // The value is written once and is found through either view flag, and a removal made in the
    // 32-bit view leaves the key empty.
    FRegistry.WriteString("tool", R"(C:\Apps\Tool\tool.exe)");
    for (REGSAM view : {REGSAM(KEY_WOW64_32KEY), REGSAM(KEY_WOW64_64KEY)}) {
        EXPECT_EQ(1u, TAutostartKey(HKEY_CURRENT_USER, FPath, false, view).Names().size()) << view;
    }
    EXPECT_EQ(1, TAutostartKey(HKEY_CURRENT_USER, FPath, true, KEY_WOW64_32KEY).RemoveValuesContaining("tool.exe"));
    EXPECT_TRUE(ValueNames().empty());
}

// The flag chooses between the Run and RunOnce keys; both are relative paths with no root key.
TEST(AutostartKeyPath, NamesRunAndRunOnce) {
    EXPECT_EQ("Software\\Microsoft\\Windows\\CurrentVersion\\Run", AutostartKeyPath(false));
    EXPECT_EQ("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", AutostartKeyPath(true));
}

} // namespace

// tests/shell/sxAutoRunTest.cpp -- TsxAutoRun and the autostart routines on the real Run and
// RunOnce keys, with value names of the tests' own, deleted again in TearDown
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/DescriptionReader.h"
#include "desktop/Registry.h"
#include "desktop/SysUtils.h"
#include "shell/ShellUtilityClasses.h"
#include "shell/sxAutoRun.h"

namespace {

// The four kinds whose values are written at all; the service kinds are left out because they
// never write (see the service test below).
const TsxAutoExecKind PlainKinds[] = {aekMachineRun, aekMachineRunOnce, aekUserRun, aekUserRunOnce};

class sxAutoRunTest : public testing::Test {
protected:
    void SetUp() override { RegisterShellUtilityClasses(); }

    // Every remembered name is deleted from all four plain keys, whichever key a test used, so a
    // test that stops at a failed assertion still leaves no value behind.
    void TearDown() override {
        for (const std::string& name : FNames)
            for (TsxAutoExecKind kind : PlainKinds) DeleteValue(kind, name);
    }

    // A command whose value name is remembered for cleaning up.
    std::string Command(const std::string& name, const std::string& arguments = "") {
        // The value name is the last path part with its arguments: Command("x.exe", "-s")
        // remembers "x.exe -s" and returns "C:\SxAutoRunTest\x.exe -s"; only the registry is
        // touched, so the file itself never needs to exist.
        FNames.push_back(arguments.empty() ? name : name + " " + arguments);
        return "C:\\SxAutoRunTest\\" + FNames.back();
    }
    // For value names that Command would remember differently, such as the one after a slash.
    void Forget(const std::string& valueName) { FNames.push_back(valueName); }

    // A key that cannot be opened counts as having no value.
    static bool HasValue(TsxAutoExecKind kind, const std::string& name) {
        TsxAutoRunKey key = AutoRunKeyOfKind(kind);
        TRegistry reg(KEY_READ);
        reg.SetRootKey(key.Root);
        return reg.OpenKeyReadOnly(key.Path) && reg.ValueExists(name);
    }
    static std::string Data(TsxAutoExecKind kind, const std::string& name, TRegDataType* typeOut = nullptr) {
        TsxAutoRunKey key = AutoRunKeyOfKind(kind);
        TRegistry reg(KEY_READ);
        reg.SetRootKey(key.Root);
        // "<absent>" tells a missing value apart from an empty string.
        if (!reg.OpenKeyReadOnly(key.Path) || !reg.ValueExists(name)) return "<absent>";
        if (typeOut) *typeOut = reg.GetDataType(name);
        return reg.ReadString(name);
    }
    // OpenKey with true creates the key if it is missing; only the open is asserted, not the
    // write.
    static void Put(TsxAutoExecKind kind, const std::string& name, const std::string& data) {
        TsxAutoRunKey key = AutoRunKeyOfKind(kind);
        TRegistry reg;
        reg.SetRootKey(key.Root);
        ASSERT_TRUE(reg.OpenKey(key.Path, true));
        reg.WriteString(name, data);
    }
    static void DeleteValue(TsxAutoExecKind kind, const std::string& name) {
        TsxAutoRunKey key = AutoRunKeyOfKind(kind);
        TRegistry reg;
        reg.SetRootKey(key.Root);
        // A missing key means there is nothing to delete and is not an error.
        if (reg.OpenKey(key.Path, false)) reg.DeleteValue(name);
    }
    // Kinds whose key holds the value.
    static std::vector<TsxAutoExecKind> WhereIs(const std::string& name) {
        // The kinds come out in PlainKinds order, so a result compares with a Kinds list by ==,
        // and a value present in several keys gives several entries.
        std::vector<TsxAutoExecKind> found;
        for (TsxAutoExecKind kind : PlainKinds)
            if (HasValue(kind, name)) found.push_back(kind);
        return found;
    }

    std::vector<std::string> FNames;
};

using Kinds = std::vector<TsxAutoExecKind>;

} // namespace

// Each of the six kinds maps to a root and a key under CurrentVersion: the machine and service
// kinds are under HKEY_LOCAL_MACHINE, the user kinds under HKEY_CURRENT_USER.
TEST_F(sxAutoRunTest, KeysOfTheKinds) {
    struct { TsxAutoExecKind Kind; HKEY Root; const char* Last; } cases[] = {
        {aekMachineRun, HKEY_LOCAL_MACHINE, "Run"}, {aekMachineRunOnce, HKEY_LOCAL_MACHINE, "RunOnce"},
        {aekUserRun, HKEY_CURRENT_USER, "Run"}, {aekUserRunOnce, HKEY_CURRENT_USER, "RunOnce"},
        {aekServiceRun, HKEY_LOCAL_MACHINE, "RunServices"}, {aekServiceRunOnce, HKEY_LOCAL_MACHINE, "RunServicesOnce"},
    };
    for (const auto& c : cases) {
        TsxAutoRunKey key = AutoRunKeyOfKind(c.Kind);
        EXPECT_EQ(c.Root, key.Root);
        EXPECT_EQ(std::string("Software\\Microsoft\\Windows\\CurrentVersion\\") + c.Last, key.Path);
    }
}

// For each kind, a file name alone writes nothing; switching on writes exactly one value, in that
// kind's key, holding the whole command as a plain string; switching off removes it again.
TEST_F(sxAutoRunTest, AutoRunWritesTheValueOfItsKindOnlyAndRemovesItWhenSwitchedOff) {
    for (TsxAutoExecKind kind : PlainKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::string command = Command("sxautorun-kind" + std::to_string(static_cast<int>(kind)) + ".exe", "-s");
        TsxAutoRun run(nullptr);
        run.SetKind(kind);
        run.SetFileName(command);
        EXPECT_EQ(Kinds{}, WhereIs(FNames.back()));
        run.SetAutoRun(true);
        EXPECT_EQ(Kinds{kind}, WhereIs(FNames.back()));
        TRegDataType type = rdUnknown;
        EXPECT_EQ(command, Data(kind, FNames.back(), &type));
        EXPECT_EQ(rdString, type);
        run.SetAutoRun(false);
        EXPECT_EQ(Kinds{}, WhereIs(FNames.back()));
    }
}

// The value name here keeps its "-s", since the separator used is "\", not the space.
TEST_F(sxAutoRunTest, ValueNameIsTheTextAfterTheLastSeparator) {
    std::string withSwitch = Command("sxautorun-prog.exe", "-s");
    EXPECT_TRUE(RegisterAutoRun(aekUserRun, withSwitch));
    EXPECT_EQ(withSwitch, Data(aekUserRun, "sxautorun-prog.exe -s"));

    // An argument with a slash: only what follows the last "/" names the value.
    std::string slashed = "C:\\SxAutoRunTest\\sxautorun-slash.exe /sxautorun-min";
    // Remembered by hand, because the name comes from after the "/" rather than from the last path
    // part.
    Forget("sxautorun-min");
    EXPECT_TRUE(RegisterAutoRun(aekUserRun, slashed));
    EXPECT_EQ(slashed, Data(aekUserRun, "sxautorun-min"));
    EXPECT_TRUE(UnregisterAutoRun(aekUserRun, slashed));
    EXPECT_FALSE(HasValue(aekUserRun, "sxautorun-min"));
}

TEST_F(sxAutoRunTest, AQuotedCommandTakesTheValueOfItsUnquotedForm) {
    // The unquoted value an earlier version wrote, then the quoted one over it: one value.
    const std::string unquoted = Command("sxautorun-quoted.exe", "-s");
    // substr drops the three characters " -s" to get back the bare path, which is then quoted with
    // "-s"; the quotes do not enter the value name, so both forms name "sxautorun-quoted.exe -s".
    const std::string quoted = QuotedCommandLine(unquoted.substr(0, unquoted.size() - 3), "-s");
    EXPECT_EQ("sxautorun-quoted.exe -s", AutoRunValueName(quoted));
    Put(aekUserRun, FNames.back(), unquoted);
    TsxAutoRun run(nullptr);
    run.SetKind(aekUserRun);
    run.SetFileName(quoted);
    // Switching on overwrites the unquoted data under the same name instead of adding a second
    // value.
    run.SetAutoRun(true);
    EXPECT_EQ(quoted, Data(aekUserRun, "sxautorun-quoted.exe -s"));
    run.SetAutoRun(false);
    EXPECT_EQ(Kinds{}, WhereIs("sxautorun-quoted.exe -s"));
    // Removed by either form, as the start-up's clean-up names it.
    Put(aekUserRun, FNames.back(), unquoted);
    // Unregistering with the quoted form also removes a value that was written unquoted.
    EXPECT_TRUE(UnregisterAutoRun(aekUserRun, quoted));
    EXPECT_EQ(Kinds{}, WhereIs("sxautorun-quoted.exe -s"));
}

TEST_F(sxAutoRunTest, PercentInTheCommandWritesAnExpandableString) {
    // substr(3) drops "C:\", giving "%SystemRoot%\SxAutoRunTest\sxautorun-expand.exe"; the value
    // name is still the part after the last "\".
    std::string command = "%SystemRoot%\\" + Command("sxautorun-expand.exe").substr(3);
    EXPECT_TRUE(RegisterAutoRun(aekUserRun, command));
    TRegDataType type = rdUnknown;
    EXPECT_EQ(command, Data(aekUserRun, FNames.back(), &type));
    EXPECT_EQ(rdExpandString, type);
}

// For both service kinds, registering and unregistering return false and no value of that name
// appears in their keys.
TEST_F(sxAutoRunTest, ServiceKindsOnNTNeitherWriteNorDelete) {
    std::string command = Command("sxautorun-service.exe");
    for (TsxAutoExecKind kind : {aekServiceRun, aekServiceRunOnce}) {
        EXPECT_FALSE(RegisterAutoRun(kind, command));
        EXPECT_FALSE(UnregisterAutoRun(kind, command));
        TsxAutoRunKey key = AutoRunKeyOfKind(kind);
        TRegistry reg(KEY_READ);
        reg.SetRootKey(key.Root);
        EXPECT_FALSE(reg.OpenKeyReadOnly(key.Path) && reg.ValueExists(FNames.back()));
    }
}

// Removing a value that was never written counts as success.
TEST_F(sxAutoRunTest, UnregisterAnswersTrueForAMissingValue) {
    EXPECT_TRUE(UnregisterAutoRun(aekUserRun, Command("sxautorun-never-written.exe")));
}

// "C:\SxAutoRunTest\" has an empty name part, which would address the key's default value, so
// registering and unregistering both refuse with false.
TEST_F(sxAutoRunTest, CommandWithoutANamePartNeverTouchesTheKeysDefaultValue) {
    EXPECT_FALSE(RegisterAutoRun(aekUserRun, "C:\\SxAutoRunTest\\"));
    EXPECT_FALSE(HasValue(aekUserRun, ""));
    EXPECT_FALSE(UnregisterAutoRun(aekUserRun, "C:\\SxAutoRunTest\\"));
}

TEST_F(sxAutoRunTest, WriteAutoRunValueRaisesWhenTheKeyCannotBeOpened) {
    // A handle that names no key: the create-or-open fails as a refused HKLM would.
    HKEY bogus = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x5A5A5A5A));
    // A key that cannot be opened raises ERegistryException instead of returning false, and its
    // message names the path it tried.
    try {
        WriteAutoRunValue(bogus, "Software\\SxAutoRunTest", "v", "d");
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ("Unable to open the Software\\SxAutoRunTest key", e.what());
    }
}

// While switched on, a new file name deletes the old name's value and writes the new one, and a
// new kind moves the value to the new key, leaving none in the old one.
TEST_F(sxAutoRunTest, ChangingFileNameOrKindMovesAnActiveValue) {
    std::string first = Command("sxautorun-first.exe", "-s");
    std::string second = Command("sxautorun-second.exe", "-s");
    TsxAutoRun run(nullptr);
    run.SetKind(aekUserRun);
    run.SetFileName(first);
    run.SetAutoRun(true);
    run.SetFileName(second);
    EXPECT_EQ(Kinds{}, WhereIs("sxautorun-first.exe -s"));
    EXPECT_EQ(Kinds{aekUserRun}, WhereIs("sxautorun-second.exe -s"));
    run.SetKind(aekMachineRunOnce);
    EXPECT_EQ(Kinds{aekMachineRunOnce}, WhereIs("sxautorun-second.exe -s"));
}

// A component never switched on, given a file name, deletes any value already stored under that
// name.
TEST_F(sxAutoRunTest, NewFileNameWhileOffRemovesTheValueOfTheNewName) {
    // What the fatal start-up exit relies on: a component never switched on still clears the value.
    std::string command = Command("sxautorun-stale.exe", "-s");
    Put(aekUserRun, FNames.back(), command);
    TsxAutoRun run(nullptr);
    run.SetKind(aekUserRun);
    run.SetFileName(command);
    EXPECT_FALSE(HasValue(aekUserRun, FNames.back()));
}

// Setting each property to the value it already has writes nothing, so the data changed from
// outside stays as it is.
TEST_F(sxAutoRunTest, SettingTheCurrentStateAgainLeavesTheRegistryAlone) {
    std::string command = Command("sxautorun-same.exe");
    TsxAutoRun run(nullptr);
    run.SetKind(aekUserRun);
    run.SetFileName(command);
    run.SetAutoRun(true);
    Put(aekUserRun, FNames.back(), "changed behind its back");
    run.SetAutoRun(true);
    run.SetFileName(command);
    run.SetKind(aekUserRun);
    EXPECT_EQ("changed behind its back", Data(aekUserRun, FNames.back()));
}

// The component's destruction does not remove the value it wrote.
TEST_F(sxAutoRunTest, DestroyingTheComponentKeepsTheValue) {
    std::string command = Command("sxautorun-survives.exe", "-s");
    {
        TsxAutoRun run(nullptr);
        run.SetKind(aekUserRun);
        run.SetFileName(command);
        run.SetAutoRun(true);
    }
    EXPECT_EQ(command, Data(aekUserRun, FNames.back()));
}

// Under an owner in design mode the setters and Loaded neither write nor delete, so the value
// planted beforehand stays.
TEST_F(sxAutoRunTest, DesigningComponentNeverTouchesTheRegistry) {
    std::string command = Command("sxautorun-design.exe");
    Put(aekUserRun, FNames.back(), command);
    TComponent designer(nullptr);
    designer.SetDesigning(true);
    auto* run = new TsxAutoRun(&designer);
    // A component with a designing owner starts with no file name.
    EXPECT_EQ("", run->FileName());
    run->SetKind(aekUserRun);
    run->SetFileName(command);
    run->SetAutoRun(true);
    run->SetAutoRun(false);
    run->Loaded();
    EXPECT_EQ(command, Data(aekUserRun, FNames.back()));
}

TEST_F(sxAutoRunTest, ReadingADescriptionClearsTheExecutablesNameFromTheKeysItPasses) {
    char path[MAX_PATH] = {};
    // The test program's own path, whose name part is the value name the loaded component clears;
    // Forget lets TearDown remove it from all four keys.
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exeName = ExtractNamePart(path);
    Forget(exeName);
    // Each Kind clears the value from the machine Run key and from its own key and keeps it in the
    // other two, e.g. aekUserRun clears machine Run and user Run and keeps both RunOnce keys.
    struct { const char* Kind; Kinds Cleared; Kinds Kept; } cases[] = {
        {"aekUserRun", {aekMachineRun, aekUserRun}, {aekMachineRunOnce, aekUserRunOnce}},
        {"aekMachineRunOnce", {aekMachineRun, aekMachineRunOnce}, {aekUserRun, aekUserRunOnce}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        // The value is planted in all four keys before each load, so both cases start from the
        // same state.
        for (TsxAutoExecKind kind : PlainKinds) Put(kind, exeName, "planted");
        TComponent root(nullptr);
        LoadDescription(&root, RequireClassInfo("TComponent"),
                        std::string("object host: TComponent\n  object run: TsxAutoRun\n    Kind = ") + c.Kind +
                            "\n  end\nend\n");
        Kinds left = WhereIs(exeName);
        for (TsxAutoExecKind kind : c.Cleared) EXPECT_EQ(left.end(), std::find(left.begin(), left.end(), kind));
        for (TsxAutoExecKind kind : c.Kept) EXPECT_NE(left.end(), std::find(left.begin(), left.end(), kind));
    }
}

TEST_F(sxAutoRunTest, DescriptionWithAutoRunRegistersTheCommandAtLoad) {
    std::string command = Command("sxautorun-described.exe", "-s");
    TComponent root(nullptr);
    // The description sets AutoRun before FileName and Kind, yet the value lands only in the
    // machine RunOnce key and holds the command, so it is written with the kind and name it has
    // once loading ends.
    LoadDescription(&root, RequireClassInfo("TComponent"),
                    "object host: TComponent\n  object ronce: TsxAutoRun\n    About = 'x'\n    AutoRun = True\n"
                    "    FileName = '" + command + "'\n    Kind = aekMachineRunOnce\n  end\nend\n");
    EXPECT_EQ(command, Data(aekMachineRunOnce, FNames.back()));
    EXPECT_EQ(Kinds{aekMachineRunOnce}, WhereIs(FNames.back()));
}

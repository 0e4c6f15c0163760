// core/AutostartKey.h -- TAutostartKey: one of the four Run/RunOnce keys as the scan reads and
// cleans it, with the command-line normalisation and the slot rule every comparison uses
//
// The key is enumerated, read and cleaned with the wide registry calls: the ANSI ones turn every
// character the code page cannot hold into "?", so "x中" would read and delete as "x?", another
// value. Names and texts then travel in their AutostartText form, which keeps them apart.
//
// A REG_EXPAND_SZ value starts the program its expanded text names ("%SystemRoot%\evil.exe"
// is "C:\windows\evil.exe"), so every comparison takes its command line in both forms, and the
// expanded one is what the scan hands on: the path the decision shows, lists and trashes. It is
// expanded as the log-on start expands it, which on 64-bit Windows is a 64-bit program.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/Registry.h"
#include "desktop/Wow64.h"

class TIniFile;

// "Software\Microsoft\Windows\CurrentVersion\Run", or "...\RunOnce" when once.
std::string AutostartKeyPath(bool once);

// The value a log-on start gives the environment variable name (any letter case). On 64-bit
// Windows (wow64) the 64-bit starter's %ProgramFiles% and %CommonProgramFiles% are the 64-bit
// folders, which WOW64 shows this process as ProgramW6432 and CommonProgramW6432; every other
// name is this process's own. False: not set.
bool LogonEnvironmentValue(const std::wstring& name, std::wstring& valueOut, bool wow64 = IsWow64());

// text with every %NAME% put in whose value lookup knows. A "%" that starts no known name stays
// as written and the search goes on after it, as ExpandEnvironmentStrings does.
using TEnvironmentLookup = std::function<bool(const std::wstring& name, std::wstring& valueOut)>;
std::wstring ExpandEnvironmentText(const std::wstring& text, const TEnvironmentLookup& lookup);

// The registry views root's Run keys are read and cleaned in. On 64-bit Windows (wow64) HKLM's
// differ between the 64-bit and the 32-bit view, and log-on runs both: KEY_WOW64_64KEY, then
// KEY_WOW64_32KEY. HKCU's are one key in both views, visited once, as is every key elsewhere
// (0: the process's own view).
std::vector<REGSAM> AutostartViews(HKEY root, bool wow64 = IsWow64());

// A registry text in the ANSI code page, losslessly: a text that converts there and back
// unchanged is its plain ANSI form; otherwise each character the code page cannot hold (no
// look-alike stands in for it) becomes "<U+XXXX>", its code point in upper-case hex, and so
// does a "<" that starts "<U+" or "<u+" itself. Two different texts never give the same form, and
// since "<" and ">" are not allowed in file names, no real path reads like such a form.
std::string AutostartText(const std::wstring& text);

// Path plus program name of a command line: the name part is cut after its first ".exe"
// (lower case only), then every ' and " goes. Arguments holding "\" or ":" keep the whole line.
std::string NormalizeCommandLine(const std::string& commandLine);

// The command line of the program's own autostart value: its path quoted, then "-s". Earlier
// versions wrote it unquoted; both normalise to the path, which the White List holds.
std::string OwnAutostartCommand(const std::string& program);

// One value's command line as written, and with its environment variables expanded when the
// value is REG_EXPAND_SZ; for any other value the two forms are the same text.
struct TCommandLine {
    std::string Written;
    std::string Expanded;
    bool Holds(const std::string& text) const { return Written == text || Expanded == text; }
    bool Contains(const std::string& text) const {
        return Written.find(text) != std::string::npos || Expanded.find(text) != std::string::npos;
    }
};

enum class TListVerdict { New, White, Black };
// The lowest slot that holds commandLine exactly (either form) decides; at one slot the White
// List is asked first. An empty command line matches nothing (an emptied slot reads as ""), and
// neither does "def", the text every free slot reads as.
TListVerdict SortCommandLine(const TIniFile& whiteList, const TIniFile& blackList, const TCommandLine& commandLine);
TListVerdict SortCommandLine(const TIniFile& whiteList, const TIniFile& blackList, const std::string& commandLine);

class TAutostartKey {
public:
    // A value's name as the registry holds it, and its AutostartText, to show and to compare.
    class TValueName {
    public:
        explicit TValueName(const std::wstring& wide) : FWide(wide), FText(AutostartText(FWide)) {}
        const std::wstring& Wide() const noexcept { return FWide; }
        const std::string& Text() const noexcept { return FText; }
        bool operator==(const TValueName& other) const { return FWide == other.FWide; }

    private:
        std::wstring FWide;
        std::string FText;
    };

    // Opens root\path without creating it; a missing or refused key has no values.
    // writable: query and delete access, for RemoveValuesContaining. view: one of AutostartViews.
    TAutostartKey(HKEY root, const std::string& path, bool writable = false, REGSAM view = 0);

    bool IsOpen() const noexcept { return FOpen; }
    // The value names as they were when the key was opened.
    const std::vector<TValueName>& Names() const noexcept { return FNames; }
    // The normalised command line of one value (in its AutostartText form). False, for the
    // scan to skip it: gone since the names were taken, not text (REG_DWORD, REG_BINARY, ...),
    // or nothing left after normalising.
    bool ReadCommandLine(const TValueName& name, TCommandLine& commandLineOut) const;
    // The value's whole text upper-cased (ASCII letters) without its quotes: what the
    // protection reactions compare. False: gone, or not text.
    bool ReadCaselessCommandLine(const TValueName& name, TCommandLine& commandLineOut) const;
    // Deletes every value whose caseless command line (either form) contains path upper-cased,
    // whatever its name. An empty path deletes nothing. Returns the number deleted.
    int RemoveValuesContaining(const std::string& path);

private:
    bool ReadText(const TValueName& name, TCommandLine& textOut) const;

    TRegistry FRegistry;
    bool FOpen = false;
    std::vector<TValueName> FNames;
};

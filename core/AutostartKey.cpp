// core/AutostartKey.cpp -- TAutostartKey and the scan's text rules
#include "core/AutostartKey.h"

#include "core/ListFile.h"
#include "desktop/IniFile.h"
#include "desktop/SysUtils.h"

#include <algorithm>
#include <cstring>

namespace {

// The registry scan's free-slot text; every other list reader passes "defval".
constexpr const char* ScanFreeText = "def";

// True when text converts to the ANSI code page and back unchanged: no default character and
// no best-fit look-alike (such as "A" for U+0100) stood in for anything.
bool ConvertsToAnsi(const std::wstring& text, std::string& ansiOut) {
    ansiOut.clear();
    if (text.empty()) return true;
    const int wideLength = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return false;
    ansiOut.resize(size);
    WideCharToMultiByte(CP_ACP, 0, text.data(), wideLength, ansiOut.data(), size, nullptr, nullptr);
    const int backLength = MultiByteToWideChar(CP_ACP, 0, ansiOut.data(), size, nullptr, 0);
    std::wstring back(backLength > 0 ? backLength : 0, L'\0');
    if (backLength > 0) MultiByteToWideChar(CP_ACP, 0, ansiOut.data(), size, back.data(), backLength);
    return back == text;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A literal "<U+" (either case) would read like an escape: it is escaped itself.
bool StartsEscapeLookAlike(const std::wstring& text, size_t at) {
    return text[at] == L'<' && at + 2 < text.size() && (text[at + 1] == L'U' || text[at + 1] == L'u') &&
           text[at + 2] == L'+';
}

bool HasEscapeLookAlike(const std::wstring& text) {
    for (size_t at = 0; at < text.size(); ++at)
        if (StartsEscapeLookAlike(text, at)) return true;
    return false;
}

// The wide value of a text value, up to its first null (a stored text need not end in one).
// False: gone (or refused), or not text.
bool QueryWideText(HKEY key, const std::wstring& name, std::wstring& textOut, DWORD& typeOut) {
    // Sized for any command line a path can make, so one query nearly always does: the scan
    // reads every autostart value this way, and each query is a round trip to the registry.
    constexpr DWORD FirstTry = (MAX_PATH * 4 + 1) * sizeof(wchar_t);
    DWORD type = REG_NONE;
    std::vector<BYTE> data(FirstTry);
    DWORD size = FirstTry - sizeof(wchar_t);
    LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
    // Longer, or grown between two queries: ERROR_MORE_DATA has said how long it is now.
    while (rc == ERROR_MORE_DATA) {
        data.resize(size + sizeof(wchar_t));
        size = static_cast<DWORD>(data.size() - sizeof(wchar_t));
        rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
    }
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    typeOut = type;
    textOut.assign(size / sizeof(wchar_t), L'\0');
    if (!textOut.empty()) std::memcpy(textOut.data(), data.data(), textOut.size() * sizeof(wchar_t));
    const size_t end = textOut.find(L'\0');
    if (end != std::wstring::npos) textOut.resize(end);
    return true;
}

bool ProcessEnvironmentValue(const std::wstring& name, std::wstring& valueOut) {
    std::wstring value(MAX_PATH, L'\0');
    SetLastError(ERROR_SUCCESS);
    DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length > value.size()) {
        value.resize(length);
        length = GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    }
    // 0 is also the length of a variable set to "": only its error tells it apart.
    if ((length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) || length > value.size()) return false;
    value.resize(length);
    valueOut = std::move(value);
    return true;
}

bool SameNameIgnoringCase(const std::wstring& a, const wchar_t* b) {
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b, -1) == CSTR_EQUAL;
}

int LowerSlot(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

std::vector<TAutostartKey::TValueName> WideValueNames(HKEY key) {
    std::vector<TAutostartKey::TValueName> names;
    DWORD maxLength = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxLength, nullptr, nullptr,
                     nullptr);
    std::vector<wchar_t> buffer(maxLength + 1);
    for (DWORD index = 0;;) {
        DWORD length = static_cast<DWORD>(buffer.size());
        const LONG rc = RegEnumValueW(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != ERROR_SUCCESS) break;
        names.emplace_back(std::wstring(buffer.data(), length));
        ++index;
    }
    return names;
}

} // namespace

std::string AutostartKeyPath(bool once) {
    return once ? "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"
                : "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
}

bool LogonEnvironmentValue(const std::wstring& name, std::wstring& valueOut, bool wow64) {
    if (wow64) {
        // Absent on an old 64-bit Windows that lacks them: the process's own value then stands.
        if (SameNameIgnoringCase(name, L"ProgramFiles") && ProcessEnvironmentValue(L"ProgramW6432", valueOut)) return true;
        if (SameNameIgnoringCase(name, L"CommonProgramFiles") && ProcessEnvironmentValue(L"CommonProgramW6432", valueOut))
            return true;
    }
    return ProcessEnvironmentValue(name, valueOut);
}

std::wstring ExpandEnvironmentText(const std::wstring& text, const TEnvironmentLookup& lookup) {
    std::wstring expanded;
    expanded.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t close = text[at] == L'%' ? text.find(L'%', at + 1) : std::wstring::npos;
        std::wstring value;
        if (close != std::wstring::npos && close > at + 1 && lookup(text.substr(at + 1, close - at - 1), value)) {
            expanded += value;
            at = close + 1;
        } else {
            expanded += text[at++];
        }
    }
    return expanded;
}

std::vector<REGSAM> AutostartViews(HKEY root, bool wow64) {
    if (wow64 && root == HKEY_LOCAL_MACHINE) return {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
    return {0};
}

std::string AutostartText(const std::wstring& text) {
    std::string ansi;
    if (ConvertsToAnsi(text, ansi) && !HasEscapeLookAlike(text)) return ansi;
    std::string result;
    for (size_t at = 0; at < text.size();) {
        const size_t units = IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
        const std::wstring character = text.substr(at, units);
        if (!StartsEscapeLookAlike(text, at) && ConvertsToAnsi(character, ansi)) {
            result += ansi;
        } else {
            const unsigned long codePoint =
                units == 2 ? 0x10000ul + ((character[0] - 0xD800ul) << 10) + (character[1] - 0xDC00ul) : character[0];
            result += Format("<U+%04lX>", codePoint);
        }
        at += units;
    }
    return result;
}

std::string NormalizeCommandLine(const std::string& commandLine) {
    std::string folder = FolderPart(commandLine);
    std::string name = FileNamePart(commandLine);
    const size_t exe = name.find(".exe");
    if (exe != std::string::npos) name.resize(exe + 4);
    std::string result;
    result.reserve(folder.size() + name.size());
    for (char c : folder + name)
        if (c != '\'' && c != '"') result += c;
    return result;
}

std::string OwnAutostartCommand(const std::string& program) { return QuotedCommandLine(program, "-s"); }

TListVerdict SortCommandLine(const TIniFile& whiteList, const TIniFile& blackList, const TCommandLine& commandLine) {
    // Both files read afresh for every command line: the scan lets other work change the
    // lists between two values. The lower slot wins; at one slot the White List does.
    int white = -1, black = -1;
    for (const std::string* form : {&commandLine.Written, &commandLine.Expanded}) {
        // A free slot reads as the free-slot text; it is nobody's entry, whatever the command line says.
        if (form->empty() || *form == ScanFreeText) continue;
        white = LowerSlot(white, listfile::FirstSlotHolding(whiteList, *form));
        black = LowerSlot(black, listfile::FirstSlotHolding(blackList, *form));
        if (commandLine.Expanded == commandLine.Written) break;
    }
    if (white >= 0 && (black < 0 || white <= black)) return TListVerdict::White;
    return black >= 0 ? TListVerdict::Black : TListVerdict::New;
}

TListVerdict SortCommandLine(const TIniFile& whiteList, const TIniFile& blackList, const std::string& commandLine) {
    return SortCommandLine(whiteList, blackList, TCommandLine{commandLine, commandLine});
}

TAutostartKey::TAutostartKey(HKEY root, const std::string& path, bool writable, REGSAM view)
    : FRegistry((writable ? KEY_QUERY_VALUE | KEY_SET_VALUE : KEY_READ) | view) {
    FRegistry.SetRootKey(root);
    FOpen = writable ? FRegistry.OpenKey(path, false) : FRegistry.OpenKeyReadOnly(path);
    if (FOpen) FNames = WideValueNames(FRegistry.CurrentKey());
}

bool TAutostartKey::ReadText(const TValueName& name, TCommandLine& textOut) const {
    std::wstring text;
    DWORD type = REG_NONE;
    // Deleted meanwhile, or a number or raw bytes: no command line to judge.
    if (!FOpen || !QueryWideText(FRegistry.CurrentKey(), name.Wide(), text, type)) return false;
    textOut.Written = AutostartText(text);
    textOut.Expanded = type == REG_EXPAND_SZ
                           ? AutostartText(ExpandEnvironmentText(text, [](const std::wstring& variable, std::wstring& value) {
                                 return LogonEnvironmentValue(variable, value);
                             }))
                           : textOut.Written;
    return true;
}

bool TAutostartKey::ReadCommandLine(const TValueName& name, TCommandLine& commandLineOut) const {
    TCommandLine text;
    if (!ReadText(name, text)) return false;
    commandLineOut = {NormalizeCommandLine(text.Written), NormalizeCommandLine(text.Expanded)};
    return !commandLineOut.Expanded.empty();
}

bool TAutostartKey::ReadCaselessCommandLine(const TValueName& name, TCommandLine& commandLineOut) const {
    TCommandLine text;
    if (!ReadText(name, text)) return false;
    // Upper case first, so the ".exe" cut never applies: only the quotes go.
    commandLineOut = {NormalizeCommandLine(UpperCaseAscii(text.Written)),
                      NormalizeCommandLine(UpperCaseAscii(text.Expanded))};
    return true;
}

int TAutostartKey::RemoveValuesContaining(const std::string& path) {
    // "" is part of every text: an empty path would take every value of the key with it.
    if (path.empty() || !FOpen) return 0;
    const std::string wanted = UpperCaseAscii(path);
    int removed = 0;
    for (const TValueName& name : FNames) {
        TCommandLine commandLine;
        if (!ReadCaselessCommandLine(name, commandLine) || !commandLine.Contains(wanted)) continue;
        // By its wide name: the ANSI one may be another value's.
        if (RegDeleteValueW(FRegistry.CurrentKey(), name.Wide().c_str()) == ERROR_SUCCESS) ++removed;
    }
    return removed;
}

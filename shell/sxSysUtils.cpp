// shell/sxSysUtils.cpp -- version flags, string and file-name routines, autostart registry routines
#include "sxSysUtils.h"

#include <algorithm>

#include "desktop/Classes.h"
#include "desktop/Registry.h"
#include "desktop/StringList.h"
#include "desktop/SysUtils.h"

namespace {

// Index just after the last separator (0 when there is none).
size_t NameStart(const std::string& path) {
    // A colon counts as a separator too, so "C:a.txt" gives 2 and the drive stays in the path
    // part; with no separator the whole string is the name.
    size_t i = path.find_last_of("\\:/");
    return i == std::string::npos ? 0 : i + 1;
}

// Index of the extension's dot within the name part, or npos.
size_t ExtensionDot(const std::string& path) {
    size_t dot = path.rfind('.');
    // A dot left of the name start belongs to a folder, so "x.d\a" has no extension; the last dot
    // wins, so "a.tar.gz" has ".gz".
    return dot == std::string::npos || dot < NameStart(path) ? std::string::npos : dot;
}

bool HasDrive(const std::string& path) {
    // Only a drive letter with its colon or a leading double backslash counts; "\dir\f" has
    // neither and is treated as relative by MakeAbsolutePath.
    bool letterDrive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    bool uncShare = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
    return letterDrive || uncShare;
}

bool IsWildName(const std::string& part) {
    // An empty part is wild too, so a part the mask leaves out is taken from the source.
    return part.empty() || part.find_first_of("*?") != std::string::npos;
}

bool IsServiceKindOnNT(TsxAutoExecKind kind) {
    // The service kinds are refused only on the NT platform; elsewhere they go to the RunServices
    // keys.
    return (kind == aekServiceRun || kind == aekServiceRunOnce) && IsWinNT();
}

} // namespace

// ---- Windows version ------------------------------------------------------

TsxWindowsVersionFlags ClassifyWindowsVersion(const OSVERSIONINFOA& info) {
    using K = TsxWindowsVersionKind;
    TsxWindowsVersionFlags f;
    K kind = K::Unrecognised;
    DWORD requiredBuild = 0;
    DWORD build = info.dwBuildNumber;
    std::string service = info.szCSDVersion;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        // The 9x platform keeps the version in the high word of the build number.
        build &= 0xFFFF;
        if (info.dwMinorVersion == 0) {
            if (service == "B") { kind = K::Win95OSR2; requiredBuild = 1111; } else kind = K::Win95;
        } else if (info.dwMinorVersion == 10) {
            if (service == "A") { kind = K::Win98SE; requiredBuild = 2222; } else { kind = K::Win98; requiredBuild = 1998; }
        } else if (info.dwMinorVersion == 90) {
            kind = K::WinME; requiredBuild = 3000;
        }
        // A 9x minor version not listed leaves the kind Unrecognised, which still counts as 98 or
        // later here.
        f.IsWin98OrLater = kind != K::Win95 && kind != K::Win95OSR2;
    } else if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (info.dwMajorVersion == 3) kind = K::WinNT3;
        else if (info.dwMajorVersion == 4) { kind = K::WinNT4; requiredBuild = 1381; }
        else if (info.dwMajorVersion == 5 && info.dwMinorVersion == 0) { kind = K::Win2000; requiredBuild = 2195; }
        else if (info.dwMajorVersion == 5) { kind = K::WinXP; requiredBuild = 2600; }
        f.IsWinNT = true;
        // A major version above 5 stays Unrecognised but sets both the 2000-or-later and
        // XP-or-later flags.
        f.IsWin2000OrLater = kind != K::WinNT3 && kind != K::WinNT4;
        f.IsWinXPOrLater = f.IsWin2000OrLater && kind != K::Win2000;
    }
    // The build check comes after the platform flags, so they keep the kind first chosen: Win2000
    // at build 2194 ends Unrecognised with IsWinNT and IsWin2000OrLater still set. Kinds with no
    // required build (Win95, NT3) pass at any build.
    if (requiredBuild != 0 && build != requiredBuild) kind = K::Unrecognised;
    f.Kind = kind;
    f.IsWin95 = kind == K::Win95;
    f.IsWin95OSR2 = kind == K::Win95OSR2;
    f.IsWin98 = kind == K::Win98;
    f.IsWin98SE = kind == K::Win98SE;
    f.IsWinME = kind == K::WinME;
    f.IsWinNT3 = kind == K::WinNT3;
    f.IsWinNT4 = kind == K::WinNT4;
    f.IsWin2000 = kind == K::Win2000;
    f.IsWinXP = kind == K::WinXP;
    return f;
}

// The flags are classified on the first call only; every later call returns the same stored
// object.
const TsxWindowsVersionFlags& WindowsVersionFlags() {
    // A failed query leaves every flag off.
    static const TsxWindowsVersionFlags flags =
        OsVersion().dwPlatformId == 0 ? TsxWindowsVersionFlags{} : ClassifyWindowsVersion(OsVersion());
    return flags;
}

TsxWindowsVersionKind GetWindowsVersionKind() { return WindowsVersionFlags().Kind; }

// ---- Keyboard -------------------------------------------------------------

TsxShiftState KeyboardShiftState() {
    TsxShiftState state = 0;
    // The high bit of GetKeyState marks a key down as of the last message the thread read, not the
    // keyboard this instant; left and right keys are not told apart.
    if (GetKeyState(VK_SHIFT) & 0x8000) state |= ssShift;
    if (GetKeyState(VK_MENU) & 0x8000) state |= ssAlt;
    if (GetKeyState(VK_CONTROL) & 0x8000) state |= ssCtrl;
    return state;
}

// ---- Numbers and rectangles -----------------------------------------------

RECT AlignRectInRect(const RECT& rect, const RECT& bounds, int horizontal, int vertical) {
    // Codes 0, 1 and 2 put the rect at the start, centre or end of bounds, and any other keeps
    // that axis; the size never changes. Width 10 centred in 0..25 gives left 0+15/2=7, right 17.
    const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    RECT r = rect;
    switch (horizontal) {
    case 0: r.left = bounds.left; break;
    case 1: r.left = bounds.left + (bounds.right - bounds.left - width) / 2; break;
    case 2: r.left = bounds.right - width; break;
    default: break;
    }
    switch (vertical) {
    case 0: r.top = bounds.top; break;
    case 1: r.top = bounds.top + (bounds.bottom - bounds.top - height) / 2; break;
    case 2: r.top = bounds.bottom - height; break;
    default: break;
    }
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

// ---- Strings --------------------------------------------------------------

int PosFrom(const std::string& sub, const std::string& text, int start) {
    // Positions are 1-based and 0 means not found; a start below 1 searches from the beginning.
    // PosFrom("b","abcb",3) searches from index 2 and returns 4.
    if (sub.empty() || text.empty()) return 0;
    if (start < 1) start = 1;
    if (static_cast<size_t>(start) > text.size()) return 0;
    size_t i = text.find(sub, static_cast<size_t>(start - 1));
    return i == std::string::npos ? 0 : static_cast<int>(i) + 1;
}

int LastPosBefore(const std::string& sub, const std::string& text, int limit) {
    // The match must end within the first limit characters, with limit clipped to the text:
    // LastPosBefore("ab","abab",3) searches back from index 1 and returns 1.
    if (sub.empty() || text.size() < sub.size() || limit < static_cast<int>(sub.size())) return 0;
    size_t end = std::min(static_cast<size_t>(limit), text.size());
    size_t i = text.rfind(sub, end - sub.size());
    return i == std::string::npos ? 0 : static_cast<int>(i) + 1;
}

int LastPos(const std::string& sub, const std::string& text) {
    return LastPosBefore(sub, text, static_cast<int>(text.size()));
}

void ReplaceAt(std::string& text, int position, const std::string& oldText, const std::string& newText) {
    // position may be one past the end, which appends; only oldText's length is used, its
    // characters are not compared, and near the end fewer are replaced.
    if (position < 1 || static_cast<size_t>(position) > text.size() + 1) return;
    size_t at = static_cast<size_t>(position - 1);
    text.replace(at, std::min(oldText.size(), text.size() - at), newText);
}

void ReplaceAll(std::string& text, const std::string& oldText, const std::string& newText) {
    // An empty pattern matches everywhere and would never finish.
    if (oldText.empty()) return;
    size_t at = 0;
    while ((at = text.find(oldText, at)) != std::string::npos) {
        text.replace(at, oldText.size(), newText);
        // Searching resumes after the inserted text, so a newText containing oldText is not
        // replaced again: "a" to "aa" on "aa" gives "aaaa".
        at += newText.size();
    }
}

void ReplaceChar(std::string& text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
}

std::string KeepChars(const std::string& allowedChars, const std::string& text) {
    std::string kept;
    for (char c : text)
        if (allowedChars.find(c) != std::string::npos) kept += c;
    return kept;
}

void SplitToStrings(const std::string& text, const std::string& delimiter, TStringList& list) {
    std::string lines = text;
    // Each delimiter becomes a line break before the list splits the text; the pieces are added
    // after what list already holds.
    if (delimiter.size() == 1) ReplaceChar(lines, delimiter[0], '\n');
    else ReplaceAll(lines, delimiter, "\n");
    TStringList split;
    split.SetText(lines);
    for (int i = 0; i < split.Count(); ++i) list.Add(split[i]);
}

// ---- File names -----------------------------------------------------------

std::string AddBackslash(const std::string& path) {
    // An empty path gives a lone backslash.
    return !path.empty() && path.back() == '\\' ? path : path + '\\';
}

std::string RemoveDoubleBackslashes(const std::string& path) {
    std::string result = path;
    // Pairs are collapsed left to right without rescanning, so three backslashes become two, not
    // one.
    ReplaceAll(result, "\\\\", "\\");
    return result;
}

std::string ExtractNamePart(const std::string& path) { return path.substr(NameStart(path)); }

std::string ExtractPathPart(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string ExtractNameWithoutExt(const std::string& path) {
    size_t start = NameStart(path), dot = ExtensionDot(path);
    // "C:\d\a.tar.gz" gives "a.tar"; a name without a dot is returned whole.
    return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string ApplyNameMask(const std::string& source, const std::string& mask) {
    // Each of folder, name and extension comes from the mask unless it is missing or wild there:
    // source "C:\in\doc.txt" with mask "*.bak" gives "C:\in\doc.bak", and with mask "D:\out\"
    // gives "D:\out\doc.txt". A blank mask returns source unchanged.
    if (Trim(mask).empty()) return source;
    auto extensionOf = [](const std::string& p) {
        size_t dot = ExtensionDot(p);
        return dot == std::string::npos ? std::string() : p.substr(dot);
    };
    std::string folder = ExtractPathPart(mask);
    if (folder.empty()) folder = ExtractPathPart(source);
    std::string name = ExtractNameWithoutExt(mask);
    if (IsWildName(name)) name = ExtractNameWithoutExt(source);
    std::string extension = extensionOf(mask);
    // The extension carries its dot, so a bare "." or ".*" counts as empty or wild.
    if (extension.size() <= 1 || IsWildName(extension.substr(1))) extension = extensionOf(source);
    return folder + name + extension;
}

std::string MakeAbsolutePath(const std::string& baseFolder, const std::string& path) {
    // A path with a drive or UNC prefix is returned untouched; any other is joined to the base,
    // and its doubled backslashes are collapsed.
    if (HasDrive(path)) return path;
    return RemoveDoubleBackslashes(AddBackslash(baseFolder) + path);
}

std::string SystemFolder() {
    char buffer[MAX_PATH + 1] = {};
    UINT length = GetSystemDirectoryA(buffer, sizeof(buffer));
    // 0 is failure, and a length of at least the buffer size means the path did not fit; both give
    // an empty string.
    if (length == 0 || length >= sizeof(buffer)) return std::string();
    return AddBackslash(buffer);
}

bool IsValidFileName(const std::string& name) {
    if (name.empty()) return false;
    // An existing file is valid at once; otherwise the name is tried by creating the file and
    // deleting it again.
    if (FileExists(name)) return true;
    // CREATE_NEW: a file that appeared since the check is never truncated, and never deleted below.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Creation failing still counts as valid when the file now exists, made by someone else in
    // between.
    if (file == INVALID_HANDLE_VALUE) return FileExists(name);
    CloseHandle(file);
    DeleteFileA(name.c_str());
    return true;
}

// ---- Class registration ---------------------------------------------------

void RegisterClassIfMissing(const std::string& className, const std::function<void()>& registrar) {
    // Exceptions from the lookup and from the registrar alike are swallowed.
    try {
        if (!FindClassInfo(className) && registrar) registrar();
    } catch (...) {
        // A class that cannot be registered is simply not available to descriptions.
    }
}

void RegisterClassesIfMissing(const std::vector<std::pair<std::string, std::function<void()>>>& classes) {
    for (const auto& [name, registrar] : classes) RegisterClassIfMissing(name, registrar);
}

// ---- Autostart keys --------------------------------------------------------

HKEY RegRootKeyHandle(TsxRegRootKey root) {
    static const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
                                 HKEY_USERS, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA};
    // The table is indexed by the enum's value, so its order must follow TsxRegRootKey's
    // declaration.
    return roots[static_cast<int>(root)];
}

TsxAutoRunKey AutoRunKeyOfKind(TsxAutoExecKind kind) {
    static const std::string base = "Software\\Microsoft\\Windows\\CurrentVersion\\";
    switch (kind) {
    case aekMachineRun: return {HKEY_LOCAL_MACHINE, base + "Run"};
    case aekMachineRunOnce: return {HKEY_LOCAL_MACHINE, base + "RunOnce"};
    case aekUserRun: return {HKEY_CURRENT_USER, base + "Run"};
    case aekUserRunOnce: return {HKEY_CURRENT_USER, base + "RunOnce"};
    case aekServiceRun: return {HKEY_LOCAL_MACHINE, base + "RunServices"};
    case aekServiceRunOnce: return {HKEY_LOCAL_MACHINE, base + "RunServicesOnce"};
    }
    // Reached only for a value outside the enum: the machine Run key.
    return {HKEY_LOCAL_MACHINE, base + "Run"};
}

void WriteAutoRunValue(HKEY root, const std::string& keyPath, const std::string& valueName, const std::string& data) {
    TRegistry registry(KEY_ALL_ACCESS);
    registry.SetRootKey(root);
    if (!registry.OpenKey(keyPath, true)) throw ERegistryException(Format("Unable to open the %s key", keyPath.c_str()));
    // Data holding a '%' is stored as REG_EXPAND_SZ, so environment references such as
    // %SystemRoot% expand when read.
    if (data.find('%') != std::string::npos) registry.WriteExpandString(valueName, data);
    else registry.WriteString(valueName, data);
}

// Register and unregister derive the same value name from the same command: quotes are dropped and
// the part after the last separator is kept, arguments included. "\"C:\P\sx.exe\" /min" gives
// "sx.exe /min"; a command ending in a separator gives an empty name.
std::string AutoRunValueName(const std::string& command) {
    std::string unquoted;
    for (char c : command)
        if (c != '"') unquoted += c;
    return ExtractNamePart(unquoted);
}

bool RegisterAutoRun(TsxAutoExecKind kind, const std::string& command) {
    if (IsServiceKindOnNT(kind)) return false;
    std::string name = AutoRunValueName(command);
    if (name.empty()) return false;
    // Any exception, such as a key that cannot be opened, turns into false.
    try {
        TsxAutoRunKey key = AutoRunKeyOfKind(kind);
        WriteAutoRunValue(key.Root, key.Path, name, command);
        return true;
    } catch (...) {
        return false;
    }
}

bool UnregisterAutoRun(TsxAutoExecKind kind, const std::string& command) {
    if (IsServiceKindOnNT(kind)) return false;
    std::string name = AutoRunValueName(command);
    if (name.empty()) return false;
    TsxAutoRunKey key = AutoRunKeyOfKind(kind);
    TRegistry registry(KEY_ALL_ACCESS);
    registry.SetRootKey(key.Root);
    if (!registry.OpenKey(key.Path, false)) return false;
    // A value that is already missing counts as unregistered.
    if (!registry.ValueExists(name)) return true;
    return registry.DeleteValue(name);
}

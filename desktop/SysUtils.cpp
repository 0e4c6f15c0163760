// desktop/SysUtils.cpp -- exception base and string helpers
#include "SysUtils.h"

#include <windows.h>

#include "Handle.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The message reads "<call> failed: " followed by the system's text for code, trimmed, or "error
// <code>" when the system has no text for it.
EWin32Error::EWin32Error(const std::string& call, unsigned long code)
    : Exception(call + " failed: " + SysErrorMessage(code)), FCode(code) {}

std::string FormatV(const char* format, va_list args) {
    va_list copy;
    // The sizing pass uses up a va_list, so it runs on a copy and leaves args untouched for the
    // writing pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative n (an encoding error) and an empty result both give an empty string.
    if (n <= 0) return std::string();
    // The extra byte holds the terminating null that vsnprintf writes; the returned string takes
    // exactly n bytes without it.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = FormatV(format, args);
    va_end(args);
    return s;
}

std::string IntToStr(long long value) { return std::to_string(value); }

int StrToIntDef(const std::string& text, int fallback) {
    if (text.empty()) return fallback;
    char* end = nullptr;
    // errno is reset so that an out-of-range number (ERANGE) can be told apart from a valid one.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // No digits at all, or trailing text, gives fallback: "12a" and "12 " both fail, while strtol
    // itself skips leading blanks, so " 12" gives 12.
    if (errno != 0 || end == text.c_str() || *end != '\0') return fallback;
    // This only bites where long is wider than 32 bits.
    if (v < INT32_MIN || v > INT32_MAX) return fallback;
    return static_cast<int>(v);
}

std::string UpperCaseAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string LowerCaseAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool SameTextAscii(const std::string& a, const std::string& b) { return UpperCaseAscii(a) == UpperCaseAscii(b); }

// Every byte up to and including the space counts as blank (tab, CR, LF, other controls), so "\t
// ab \r\n" gives "ab"; the unsigned char casts keep bytes of 0x80 and above from being trimmed.
std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return text.substr(b, e - b);
}

namespace {

// Where the name begins: after the last of delimiters, else at 0.
size_t NameStart(const std::string& path, const char* delimiters) {
    // For "C:\dir\a.txt" the last '\' is at 6, so the name starts at 7: "a.txt", with "C:\dir\"
    // before it.
    size_t p = path.find_last_of(delimiters);
    return p == std::string::npos ? 0 : p + 1;
}

} // namespace

std::string ExtractFileName(const std::string& path) { return path.substr(NameStart(path, "\\/:")); }
std::string ExtractFilePath(const std::string& path) { return path.substr(0, NameStart(path, "\\/:")); }
// Unlike ExtractFileName, '/' does not split: "C:\a/b" gives "a/b" here but "b" there.
std::string FileNamePart(const std::string& path) { return path.substr(NameStart(path, "\\:")); }
std::string FolderPart(const std::string& path) { return path.substr(0, NameStart(path, "\\:")); }

std::string QuotedCommandLine(const std::string& program, const std::string& arguments) {
    const std::string quoted = "\"" + program + "\"";
    // An empty arguments string adds no trailing blank.
    return arguments.empty() ? quoted : quoted + " " + arguments;
}

std::string IncludeTrailingBackslash(const std::string& path) {
    // An empty path becomes "\".
    if (!path.empty() && path.back() == '\\') return path;
    return path + "\\";
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES covers both a missing path and one whose attributes cannot be read,
    // so both give false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

TFileRead ReadWholeFile(const std::string& path, std::string& bytesOut, unsigned long& codeOut) {
    // Cleared first, so a failed open leaves it empty; a read failure after some chunks leaves
    // those chunks in it.
    bytesOut.clear();
    THandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        codeOut = GetLastError();
        // Only file-not-found and path-not-found count as Missing; access denied or a sharing
        // violation gives Failed.
        return codeOut == ERROR_FILE_NOT_FOUND || codeOut == ERROR_PATH_NOT_FOUND ? TFileRead::Missing : TFileRead::Failed;
    }
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr)) {
            codeOut = GetLastError();
            return TFileRead::Failed;
        }
        // A successful read of zero bytes on this synchronous handle is the end of the file.
        if (got == 0) return TFileRead::Read;
        bytesOut.append(buffer, got);
    }
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

const OSVERSIONINFOA& OsVersion() {
    // A function-local static is built once, on the first call, and C++ makes that first
    // initialisation thread-safe.
    static const OSVERSIONINFOA version = [] {
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        if (!GetVersionExA(&info)) info = OSVERSIONINFOA{sizeof(info), 0, 0, 0, 0, {}};
#pragma GCC diagnostic pop
        return info;
    }();
    return version;
}

std::string SysErrorMessage(unsigned long code) {
    char* buf = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates buf itself (hence the
    // pointer-to-pointer cast) and LocalFree must release it; language 0 lets the system choose.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<char*>(&buf), 0, nullptr);
    std::string s = n ? std::string(buf, n) : Format("error %lu", code);
    if (buf) LocalFree(buf);
    // Trim drops the CR LF that system messages end with.
    return Trim(s);
}

namespace {

// Days from 1 January of year 1 to 30 December 1899, the day a date value counts from.
constexpr long long DateDelta = 693594;

long long DaysBeforeYear(int year) {
    long long y = year - 1;
    // Gregorian days in years 1 to year-1, e.g. year 1900: 1899*365 + 474 - 18 + 4 = 693595.
    return y * 365 + y / 4 - y / 100 + y / 400;
}

} // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& dateOut) {
    // A month outside 1..12 is rejected here too, because DaysInMonth returns 0 for it.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
    long long days = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    // For 1 January 1900: 693595 + 0 + 1 - 693594 = 2.
    dateOut = static_cast<TDateTime>(days + day - DateDelta);
    return true;
}

bool DecodeDate(TDateTime date, int& yearOut, int& monthOut, int& dayOut) {
    if (!(date > -DateDelta - 1 && date < 2958466.0)) return false;   // 1 January 1 .. 31 December 9999
    // The cast truncates toward zero, so -0.5 and 0.5 both give day 0; date 0 gives 693593.
    long long days = static_cast<long long>(date) + DateDelta - 1;   // whole days since 1 January 1
    if (days < 0) return false;
    // No year has more than 366 days, so this guess never overshoots; for 693593 it starts at 1896
    // and the loop climbs to 1899, leaving 363, which the month loop turns into 30 December.
    int year = static_cast<int>(days / 366) + 1;
    while (DaysBeforeYear(year + 1) <= days) ++year;
    days -= DaysBeforeYear(year);
    int month = 1;
    while (days >= DaysInMonth(year, month)) days -= DaysInMonth(year, month++);
    yearOut = year;
    monthOut = month;
    dayOut = static_cast<int>(days) + 1;
    return true;
}

TDateTime Now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    TDateTime date = 0;
    TryEncodeDate(t.wYear, t.wMonth, t.wDay, date);
    // The time of day is added as a fraction of 86,400,000 ms, so noon adds 0.5.
    return date + (t.wHour * 3600000.0 + t.wMinute * 60000.0 + t.wSecond * 1000.0 + t.wMilliseconds) / 86400000.0;
}

// updater/zip/ZpPlatformWin32.cpp -- the platform services over ANSI Win32
#include "ZpPlatform.h"

#include "ZpTypes.h"

#include <windows.h>

namespace zp::platform {

namespace {

// Windows FILETIME in local time <-> DOS date-time; DOS stamps are local time by convention.
bool DosToFileTime(uint32_t dos, FILETIME& out) {
    FILETIME local;
    // The DOS value holds the date in its high 16 bits and the time in its low 16. Both stamps
    // come out as local time, and LocalFileTimeToFileTime shifts the result to UTC, which is the
    // form SetFileTime stores.
    if (!DosDateTimeToFileTime(static_cast<WORD>(dos >> 16), static_cast<WORD>(dos & 0xFFFF), &local)) return false;
    return LocalFileTimeToFileTime(&local, &out) != 0;
}

// Owns one Win32 file handle for its whole life and maps each TZpStream call onto that handle, so
// reads, writes, seeks, resizing and the time stamp all act on the same open file.
class TWin32FileStream : public TZpStream {
public:
    explicit TWin32FileStream(HANDLE handle) : FHandle(handle) {}
    // Copying is deleted below, so each handle is closed exactly once, here.
    ~TWin32FileStream() override { CloseHandle(FHandle); }
    TWin32FileStream(const TWin32FileStream&) = delete;
    TWin32FileStream& operator=(const TWin32FileStream&) = delete;

    size_t Read(void* buffer, size_t count) override {
        size_t total = 0;
        auto* p = static_cast<char*>(buffer);
        // Reset on every call, so ReadError only ever describes the most recent Read.
        FReadError = 0;
        while (total < count) {
            DWORD done = 0;
            // A DWORD cannot hold every size_t, so each ReadFile call asks for at most 0x10000000
            // bytes (256 MiB). A request for 600 MiB takes three calls: 256, 256 and 88 MiB.
            DWORD want = static_cast<DWORD>(count - total > 0x10000000 ? 0x10000000 : count - total);
            if (!ReadFile(FHandle, p + total, want, &done, nullptr)) {
                // A failed read is no end of data: its code is kept for ReadError.
                DWORD error = GetLastError();
                // ERROR_HANDLE_EOF counts as the end of data, not a failure, so FReadError stays 0
                // and callers see an ordinary short read.
                if (error != ERROR_HANDLE_EOF) FReadError = static_cast<int>(error);
                break;
            }
            if (done == 0) break;   // the end of the file
            total += done;
        }
        return total;
    }
    int ReadError() const override { return FReadError; }
    size_t Write(const void* buffer, size_t count) override {
        size_t total = 0;
        auto* p = static_cast<const char*>(buffer);
        // The loop writes only the count that TakeDiskSpace returns for this request, and Write
        // reports how much of that count was written.
        count = TakeDiskSpace(count);
        while (total < count) {
            DWORD done = 0;
            DWORD want = static_cast<DWORD>(count - total > 0x10000000 ? 0x10000000 : count - total);
            // A call that writes nothing also ends the loop, so a stalled write cannot spin
            // forever.
            if (!WriteFile(FHandle, p + total, want, &done, nullptr) || done == 0) break;
            total += done;
        }
        return total;
    }
    void Seek(int64_t position) override {
        LARGE_INTEGER to;
        // A negative position is clamped to 0. A position past the end is passed through as it is.
        to.QuadPart = position < 0 ? 0 : position;
        SetFilePointerEx(FHandle, to, nullptr, FILE_BEGIN);
    }
    int64_t Position() const override {
        LARGE_INTEGER zero{}, now{};
        // Moving the pointer by zero from FILE_CURRENT reports where it is without moving it. If
        // that call fails, the zero-initialised result gives 0.
        SetFilePointerEx(FHandle, zero, &now, FILE_CURRENT);
        return now.QuadPart;
    }
    int64_t Size() const override {
        LARGE_INTEGER size{};
        // Returns 0 when the size cannot be read.
        return GetFileSizeEx(FHandle, &size) ? size.QuadPart : 0;
    }
    bool SetSize(int64_t size) override {
        // SetEndOfFile cuts or extends the file at the file pointer. The old position is saved
        // first and restored afterwards, which keeps the "position stays" promise of TZpStream.
        int64_t keep = Position();
        Seek(size);
        bool ok = SetEndOfFile(FHandle) != 0;
        Seek(keep);
        return ok;
    }
    bool Flush() override { return FlushFileBuffers(FHandle) != 0; }
    // Through the open handle: no second open by name, each a round trip to the server under Wine.
    bool SetDosDateTime(uint32_t dos) override {
        FILETIME ft;
        return DosToFileTime(dos, ft) && SetFileTime(FHandle, nullptr, nullptr, &ft) != 0;
    }

private:
    HANDLE FHandle;
    int FReadError = 0;
};

} // namespace

std::unique_ptr<TZpStream> OpenFile(const std::string& path, uint16_t mode) {
    DWORD access, share, disposition;
    // fmCreate makes a new file or empties an existing one, with read and write access, and other
    // openers may only read. Every other mode opens an existing file only.
    if (mode == fmCreate) {
        access = GENERIC_READ | GENERIC_WRITE;
        share = FILE_SHARE_READ;
        disposition = CREATE_ALWAYS;
    } else {
        static const DWORD accessOf[3] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
        static const DWORD shareOf[5] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};
        // The low 2 bits pick the access and bits 4 to 6 pick the sharing. For mode 0x22, a is 2
        // (read and write) and s is 2 (others may read). An access value of 3 falls back to read
        // only, and any sharing value above 4 falls back to sharing both ways.
        unsigned a = mode & 3u, s = (mode >> 4) & 7u;
        access = accessOf[a > 2 ? 0 : a];
        // Compatibility sharing (0) has no Win32 form; the runtime opens it sharing read and write.
        share = s == 0 ? FILE_SHARE_READ | FILE_SHARE_WRITE : shareOf[s > 4 ? 4 : s];
        disposition = OPEN_EXISTING;
    }
    HANDLE h = CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Any failure, a missing file included, returns nullptr.
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<TWin32FileStream>(h);
}

std::unique_ptr<TZpStream> CreateTempFile(const std::string& folder, const std::string& prefix, std::string& pathOut) {
    char name[MAX_PATH + 16];
    std::string dir = folder.empty() ? std::string(".") : folder;
    // GetTempFileNameA creates the file, so the name cannot be taken between our test and our open.
    if (!GetTempFileNameA(dir.c_str(), prefix.c_str(), 0, name)) return nullptr;
    // The file is reopened with TRUNCATE_EXISTING, so this open only works on the file just made.
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // The placeholder is removed again, so a failed open leaves no stray temporary file.
        // pathOut is set only on success.
        DeleteFileA(name);
        return nullptr;
    }
    pathOut = name;
    return std::make_unique<TWin32FileStream>(h);
}

std::unique_ptr<TZpStream> CreateNewFile(const std::string& path) {
    // CREATE_NEW fails when the name already exists, so a nullptr here also covers "the name is
    // taken".
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<TWin32FileStream>(h);
}

std::string TempPath() {
    char buf[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof buf, buf);
    // GetTempPathA returns a length equal to or above the buffer size when the buffer is too
    // small. Both that case and a failure fall back to the current folder. A trailing backslash is
    // always added if missing.
    std::string s = n > 0 && n < sizeof buf ? std::string(buf, n) : std::string(".\\");
    if (s.back() != '\\') s += '\\';
    return s;
}

bool FileExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ListFolder(const std::string& folder, std::vector<TFolderEntry>& entries) {
    entries.clear();
    std::string pattern = folder.empty() ? std::string(".") : folder;
    // An empty folder becomes the current folder. Either slash is accepted as the ending, so
    // "C:\data" searches "C:\data\*".
    if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((pattern + "*").c_str(), &data);
    // ERROR_FILE_NOT_FOUND means the folder has no entries, which counts as success with an empty
    // list. Any other failure returns false.
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        entries.push_back({name, data.dwFileAttributes});
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return true;
}

bool DirectoryExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool MoveReplacing(const std::string& source, const std::string& target) {
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed to disk.
    // The flag also lets the move copy and delete when source and target are on different volumes.
    return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

int64_t FileAttributes(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    // -1 means the attributes could not be read. Otherwise the value is the DWORD, which is always
    // zero or more once widened.
    return a == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int64_t>(a);
}

// The system gives every file it makes the archive bit, and nothing else.
bool NewFileHasAttributes(uint32_t attributes) { return attributes == FILE_ATTRIBUTE_ARCHIVE; }

bool ChangeAttributes(const std::string& path, uint32_t attributes) {
    return SetFileAttributesA(path.c_str(), attributes) != 0;
}

bool FileDosDateTime(const std::string& path, uint32_t& dosDateTimeOut) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
    FILETIME local;
    WORD date, time;
    // The last-write time is stored in UTC. It is turned into local time first, because DOS stamps
    // are local.
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time))
        return false;
    dosDateTimeOut = (static_cast<uint32_t>(date) << 16) | time;
    return true;
}

bool SetFileDosDateTime(const std::string& path, uint32_t dosDateTime) {
    FILETIME ft;
    if (!DosToFileTime(dosDateTime, ft)) return false;
    // FILE_WRITE_ATTRIBUTES is enough for SetFileTime. FILE_FLAG_BACKUP_SEMANTICS lets the same
    // call open a folder, and the wide sharing lets the open succeed while others hold the file.
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = SetFileTime(h, nullptr, nullptr, &ft) != 0;
    CloseHandle(h);
    return ok;
}

uint32_t NowDosDateTime() {
    SYSTEMTIME st;
    FILETIME ft;
    WORD date = 0, time = 0;
    GetLocalTime(&st);
    // The local SYSTEMTIME goes straight into a FILETIME with no shift to UTC, because the DOS
    // stamp must be local. If a conversion fails, date and time stay 0 and the result is 0.
    SystemTimeToFileTime(&st, &ft);
    FileTimeToDosDateTime(&ft, &date, &time);
    return (static_cast<uint32_t>(date) << 16) | time;
}

std::string CurrentDir() {
    char buf[MAX_PATH + 1];
    DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    std::string s = n > 0 && n < sizeof buf ? std::string(buf, n) : std::string(".");
    // A trailing separator is dropped only beyond three characters, so a drive root such as "C:\"
    // keeps its backslash.
    if (s.size() > 3 && (s.back() == '\\' || s.back() == '/')) s.pop_back();
    return s;
}

namespace {
std::string DriveRoot(const std::string& drive) {
    // An empty drive gives an empty root. DriveType and DiskFree then pass nullptr, which Win32
    // takes as the root of the current directory. Otherwise "C:" becomes "C:\".
    if (drive.empty()) return std::string();
    std::string root = drive;
    if (root.back() != '\\') root += '\\';
    return root;
}
} // namespace

int DriveType(const std::string& drive) {
    std::string root = DriveRoot(drive);
    return static_cast<int>(GetDriveTypeA(root.empty() ? nullptr : root.c_str()));
}

int64_t DiskFree(const std::string& drive) {
    std::string root = DriveRoot(drive);
    ULARGE_INTEGER avail;
    // The free space available to this user is reported, and every result, -1 on failure included,
    // passes through DiskSpaceLeft.
    if (!GetDiskFreeSpaceExA(root.empty() ? nullptr : root.c_str(), &avail, nullptr, nullptr)) return DiskSpaceLeft(-1);
    return DiskSpaceLeft(static_cast<int64_t>(avail.QuadPart));
}

bool LabelVolume(const std::string& drive, const std::string& label) {
    std::string root = DriveRoot(drive);
    return SetVolumeLabelA(root.c_str(), label.c_str()) != 0;
}

std::string FromOem(const std::string& text) {
    std::string out(text);
    // The conversion maps byte to byte, so the output is the same length as the input. Empty text
    // is returned untouched.
    if (!out.empty()) OemToCharBuffA(text.data(), &out[0], static_cast<DWORD>(text.size()));
    return out;
}

std::string ToOem(const std::string& text) {
    std::string out(text);
    if (!out.empty()) CharToOemBuffA(text.data(), &out[0], static_cast<DWORD>(text.size()));
    return out;
}

bool Utf8ToAnsi(const std::string& utf8, std::string& ansiOut) {
    ansiOut.clear();
    if (utf8.empty()) return true;
    // This first pass counts UTF-16 units and rejects invalid input. The length is given
    // explicitly, so no terminator is counted.
    int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    bool valid = wideLength > 0;
    // Invalid UTF-8 is still shown, with the replacement character where it fails.
    if (!valid) wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (wideLength <= 0) return false;
    if (GetACP() == CP_UTF8) {
        // The beta option "Use Unicode UTF-8": the name is already in the code page.
        ansiOut = utf8;
        return valid;
    }
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], wideLength);
    // No best fit: "\u0141" must not become "L". The round trip catches what the flag lets through.
    BOOL usedDefault = FALSE;
    // "?" stands in for any character the ANSI code page lacks, and usedDefault records that it
    // was used.
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, "?", &usedDefault);
    if (length <= 0) return false;
    ansiOut.assign(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, &ansiOut[0], length, "?", &usedDefault);
    // The ANSI text is converted back to UTF-16 and compared with the original, which catches
    // characters that changed without the default being used.
    int backLength = MultiByteToWideChar(CP_ACP, 0, ansiOut.data(), length, nullptr, 0);
    std::wstring back(static_cast<size_t>(backLength > 0 ? backLength : 0), L'\0');
    if (backLength > 0) MultiByteToWideChar(CP_ACP, 0, ansiOut.data(), length, &back[0], backLength);
    // True only for valid UTF-8 that survives the round trip unchanged. On false, ansiOut still
    // holds the best text available, so the name can still be shown.
    return valid && !usedDefault && back == wide;
}

std::string AnsiToUtf8(const std::string& ansi) {
    if (ansi.empty()) return ansi;
    int wideLength = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    // If the text cannot be converted, the input comes back unchanged.
    if (wideLength <= 0) return ansi;
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0], wideLength);
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &out[0], length, nullptr, nullptr);
    return out;
}

uint32_t UserDefaultLocale() { return GetUserDefaultLCID(); }

int CompareChar(unsigned char a, unsigned char b) {
    char x = static_cast<char>(a), y = static_cast<char>(b);
    // CompareStringA returns 1, 2 or 3 for less, equal or greater. Subtracting CSTR_EQUAL gives
    // -1, 0 or 1, ordered by the user's locale rather than by byte value.
    return CompareStringA(LOCALE_USER_DEFAULT, 0, &x, 1, &y, 1) - CSTR_EQUAL;
}

int CompareCharNoCase(unsigned char a, unsigned char b) {
    char x = static_cast<char>(a), y = static_cast<char>(b);
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, &x, 1, &y, 1) - CSTR_EQUAL;
}

unsigned char UpperChar(unsigned char c) {
    char s[1] = {static_cast<char>(c)};
    // Upper-cases the single byte in place, following the ANSI code page.
    CharUpperBuffA(s, 1);
    return static_cast<unsigned char>(s[0]);
}

} // namespace zp::platform

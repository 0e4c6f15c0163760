// desktop/FileReplacement.cpp -- ReplaceFileContents
#include "FileReplacement.h"

#include <windows.h>

#include <algorithm>

#include "Handle.h"
#include "SysUtils.h"

namespace {

// The scratch file goes with the failure; its handle first, as the file shares nothing.
[[noreturn]] void Fail(THandle& file, const std::string& scratch, const char* call, DWORD code) {
    file.Reset();
    DeleteFileA(scratch.c_str());
    throw EWin32Error(call, code);
}

// A file of that name that no rename may replace: read-only, or a folder.
DWORD RefusalOf(const std::string& fileName) {
    const DWORD attributes = GetFileAttributesA(fileName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ERROR_SUCCESS;
    return attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

} // namespace

std::string ScratchFileName(const std::string& fileName) { return fileName + ".sxnew"; }

void ReplaceFileContents(const std::string& fileName, const std::string& bytes) {
    if (const DWORD refusal = RefusalOf(fileName); refusal != ERROR_SUCCESS) throw EWin32Error("MoveFileExA", refusal);
    const std::string scratch = ScratchFileName(fileName);
    {
        THandle file(CreateFileA(scratch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Not Fail: a scratch name held by someone else is not ours to delete.
        if (!file.IsValid()) throw EWin32Error("CreateFileA", GetLastError());
        size_t done = 0;
        while (done < bytes.size()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
            if (!WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr))
                Fail(file, scratch, "WriteFile", GetLastError());
            // A short write without an error is a full disk that said nothing.
            if (written == 0) Fail(file, scratch, "WriteFile", ERROR_DISK_FULL);
            done += written;
        }
        if (!FlushFileBuffers(file.Get())) Fail(file, scratch, "FlushFileBuffers", GetLastError());
        if (!CloseHandle(file.Release())) Fail(file, scratch, "CloseHandle", GetLastError());
        if (!MoveFileExA(scratch.c_str(), fileName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            Fail(file, scratch, "MoveFileExA", GetLastError());
    }
}

bool RemoveLeftoverScratch(const std::string& fileName) {
    const std::string scratch = ScratchFileName(fileName);
    if (DeleteFileA(scratch.c_str())) return true;
    const DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

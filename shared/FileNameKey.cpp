// shared/FileNameKey.cpp -- the case-blind key of a name, and of a path as Windows resolves it
#include "FileNameKey.h"

#include <windows.h>

#include <algorithm>

namespace {

// Win32 drops a part's trailing dots and blanks before the file system sees the name; a part of
// nothing else ("..", ". .") is a folder reference the callers refuse, kept as it stands.
std::string ResolvedParts(const std::string& path) {
    std::string resolved;
    size_t at = 0;
    for (;;) {
        const size_t end = std::min(path.find('\\', at), path.size());
        std::string part = path.substr(at, end - at);
        const size_t keep = part.find_last_not_of(". ");
        if (keep != std::string::npos) part.erase(keep + 1);
        resolved += part;
        if (end == path.size()) return resolved;
        resolved += '\\';
        at = end + 1;
    }
}

} // namespace

std::string FileNameKey(const std::string& path) {
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '/', '\\');
    return CaseBlindKey(ResolvedParts(slashed));
}

std::string CaseBlindKey(const std::string& text) {
    if (text.empty()) return text;
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (wideLength <= 0) return text;
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), wideLength);
    CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    // Kept in UTF-8: two names that one upper-cased form gives are one key, even where the
    // code page has no upper-case letter of its own for a character.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string key(static_cast<size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, key.data(), length, nullptr, nullptr);
    return key;
}

// shared/FileNameKey.cpp -- the case-blind key of a path
#include "FileNameKey.h"

#include <windows.h>

#include <algorithm>

std::string FileNameKey(const std::string& path) {
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '/', '\\');
    if (slashed.empty()) return slashed;
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, slashed.data(), static_cast<int>(slashed.size()), nullptr, 0);
    if (wideLength <= 0) return slashed;
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, slashed.data(), static_cast<int>(slashed.size()), wide.data(), wideLength);
    CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    // Kept in UTF-8: two names that one upper-cased form gives are one key, even where the
    // code page has no upper-case letter of its own for a character.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string key(static_cast<size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, key.data(), length, nullptr, nullptr);
    return key;
}

// desktop/IniFile.cpp -- TIniFile: reads through GetPrivateProfileStringA, writes through TIniText
// and ReplaceFileContents
//
// Nothing is cached here. The profile API keeps its own copy of recently used
// files but compares the file's time stamp and size at every call (Windows and
// Wine alike), so a change made by another process is seen at the next read; and
// as nothing is written through it, its copy never holds what the file does not.
#include "IniFile.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

#include "FileReplacement.h"
#include "IniText.h"
#include "StringList.h"

namespace {

// The profile API reports truncation only by the length it returns: size - 1 for
// one value, size - 2 for a double-null-terminated list.
constexpr DWORD InitialBufferSize = 2048;
constexpr DWORD MaxBufferSize = 16 * 1024 * 1024;

template <class Call>
std::string ReadGrowing(Call call, DWORD truncatedMargin) {
    std::vector<char> buffer(InitialBufferSize);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        DWORD n = call(buffer.data(), size);
        if (n + truncatedMargin < size || size >= MaxBufferSize) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

void SplitNullList(const std::string& list, TStringList& out) {
    out.Clear();
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\0', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) out.Add(list.substr(start, end - start));
        start = end + 1;
    }
}

// GetPrivateProfileStringA drops one pair of quotes, ' or ", around a value; a section read
// hands the line over as it stands.
std::string WithoutEnclosingQuotes(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The values of one section, line by line, as ReadString would give them.
class TSectionValues {
public:
    void AddLine(const std::string& line) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return;
        std::string key = Trim(line.substr(0, equals));
        if (!FKeys.insert(UpperCaseAscii(key)).second) return;
        FValues.push_back({std::move(key), WithoutEnclosingQuotes(Trim(line.substr(equals + 1)))});
    }
    std::vector<TIniValue> Take() { return std::move(FValues); }

private:
    std::set<std::string> FKeys;  // upper-cased: the profile API's keys ignore letter case
    std::vector<TIniValue> FValues;
};

[[noreturn]] void RefuseWrite(const std::string& fileName, DWORD code) {
    throw EIniFileError(Format("Unable to write to %s: %s", fileName.c_str(), SysErrorMessage(code).c_str()), code);
}

// The file's bytes as they are on disk; "" for a missing file. One that cannot be read (held
// without sharing, say) is refused: what it holds could not be kept.
std::string CurrentBytes(const std::string& fileName) {
    std::string bytes;
    unsigned long code = ERROR_SUCCESS;
    if (ReadWholeFile(fileName, bytes, code) == TFileRead::Failed) RefuseWrite(fileName, code);
    return bytes;
}

// A file of UTF-16 text (byte-order mark FF FE or FE FF) is edited as 8-bit text in the system
// code page and written back as UTF-16 LE with its mark, as the profile functions keep it.
bool IsUtf16(const std::string& bytes) {
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

std::string FromUtf16(const std::string& bytes) {
    const bool bigEndian = bytes[0] == '\xFE';
    std::wstring wide;
    for (size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const unsigned char first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        wide.push_back(static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    if (wide.empty()) return std::string();
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

std::string ToUtf16(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    if (text.empty()) return bytes;
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    for (wchar_t c : wide) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

bool IsMarked(const std::string& bytes) { return IsUtf16(bytes) || bytes.compare(0, 3, "\xEF\xBB\xBF") == 0; }

// The file's 8-bit text as it is on disk ("" when missing), for reads that go past the profile
// API's copy of it; nullopt where only the profile API reads it as it does: a file no one can
// read just now, or text behind a byte-order mark.
std::optional<std::string> PlainText(const std::string& fileName) {
    std::string bytes;
    unsigned long code = ERROR_SUCCESS;
    if (ReadWholeFile(fileName, bytes, code) == TFileRead::Failed || IsMarked(bytes)) return std::nullopt;
    return bytes;
}

bool ParseInteger(const std::string& text, int& valueOut) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const char* digits = text.c_str() + 2;
        if (*digits == '-' || *digits == '+' || *digits == ' ') return false;
        char* end = nullptr;
        errno = 0;
        unsigned long v = std::strtoul(digits, &end, 16);
        if (errno != 0 || *end != '\0' || v > 0xFFFFFFFFul) return false;
        valueOut = static_cast<int>(static_cast<unsigned int>(v));
        return true;
    }
    // StrToIntDef has no "not a number" answer apart from the fallback, so ask twice.
    int a = StrToIntDef(text, 0), b = StrToIntDef(text, 1);
    if (a != b) return false;
    valueOut = a;
    return true;
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const {
    // The profile API's copy is checked against the file's time stamp only, which two writes
    // within one tick of the file system's clock share.
    if (const std::optional<std::string> text = PlainText(FFileName)) {
        for (const TIniValue& value : ParseIniSection(*text, section))
            if (SameTextAscii(value.Key, Trim(key))) return value.Value;
        return fallback;
    }
    return ReadGrowing(
        [&](char* buffer, DWORD size) {
            return GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer, size, FFileName.c_str());
        },
        1);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    Edit([&](TIniText& text) { text.SetValue(section, key, value); });
}

TIniText TIniFile::Text() const {
    const std::string bytes = CurrentBytes(FFileName);
    return TIniText(IsUtf16(bytes) ? FromUtf16(bytes) : bytes);
}

void TIniFile::Edit(const std::function<void(TIniText& text)>& change) {
    const std::string bytes = CurrentBytes(FFileName);
    const bool utf16 = IsUtf16(bytes);
    const std::string before = utf16 ? FromUtf16(bytes) : bytes;
    TIniText text(before);
    change(text);
    if (text.Text() == before) return;
    const std::string changed = utf16 ? ToUtf16(text.Text()) : text.Text();
    try {
        ReplaceFileContents(FFileName, changed);
    } catch (const EWin32Error& error) {
        RefuseWrite(FFileName, error.Code());
    }
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    int value = 0;
    return ParseInteger(ReadString(section, key, std::string()), value) ? value : fallback;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, IntToStr(value));
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::ReadSection(const std::string& section, TStringList& keysOut) const {
    std::string list = ReadGrowing(
        [&](char* buffer, DWORD size) {
            return GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer, size, FFileName.c_str());
        },
        2);
    SplitNullList(list, keysOut);
}

std::vector<TIniValue> TIniFile::ReadSectionValues(const std::string& section) const {
    if (const std::optional<std::string> text = PlainText(FFileName)) return ParseIniSection(*text, section);
    std::string list = ReadGrowing(
        [&](char* buffer, DWORD size) { return GetPrivateProfileSectionA(section.c_str(), buffer, size, FFileName.c_str()); },
        2);
    TStringList lines;
    SplitNullList(list, lines);
    TSectionValues values;
    for (int i = 0; i < lines.Count(); ++i) values.AddLine(lines[i]);
    return values.Take();
}

void TIniFile::ReadSections(TStringList& sectionsOut) const {
    std::string list = ReadGrowing(
        [&](char* buffer, DWORD size) { return GetPrivateProfileSectionNamesA(buffer, size, FFileName.c_str()); }, 2);
    SplitNullList(list, sectionsOut);
}

bool TIniFile::SectionExists(const std::string& section) const {
    TStringList sections;
    ReadSections(sections);
    return sections.IndexOf(section) >= 0;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    TStringList keys;
    ReadSection(section, keys);
    return keys.IndexOf(key) >= 0;
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    // A missing file, section or key is nothing to write.
    Edit([&](TIniText& text) { text.DeleteKey(section, key); });
}

void TIniFile::EraseSection(const std::string& section) {
    Edit([&](TIniText& text) { text.EraseSection(section); });
}

std::vector<TIniValue> ParseIniSection(const std::string& text, const std::string& section) {
    const std::string wanted = UpperCaseAscii(section);
    TSectionValues values;
    bool inSection = false, seen = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line[0] == '[') {
            const size_t close = line.find(']');
            // Only the first section of a name counts, as for the profile API.
            if (inSection) break;
            inSection = !seen && close != std::string::npos && UpperCaseAscii(Trim(line.substr(1, close - 1))) == wanted;
            seen = seen || inSection;
            continue;
        }
        if (inSection) values.AddLine(line);
    }
    return values.Take();
}

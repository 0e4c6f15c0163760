// shared/UpdateRecord.cpp -- the record's text form and its write-through
//
//   Sentinox update record 1
//   phase replacing
//   main-program-stopped 1
//   staging ~sxupdate
//   folder data
//   item 1 00000020 00000000 data\a.txt<TAB>~sxupdate\~sx1A2B.tmp
//   end
//
// A tab separates the two paths of an item: Win32 file names cannot hold one. A record that
// lacks its "end" line, or holds a line of another kind, is damaged.
#include "UpdateRecord.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "desktop/Handle.h"
#include "desktop/SysUtils.h"
#include "shared/InstallationPath.h"

namespace {

// The exact first line; any other first line makes the record damaged.
constexpr char Header[] = "Sentinox update record 1";
constexpr char EndLine[] = "end";
// A record lists each item of an update once, in a line: far more than any real update writes.
// A larger file is no record of ours, and reading or acting on it would hold the start back.
constexpr DWORD MaxRecordBytes = 1024 * 1024;

// ParsePhase reads these same names back, so the text form and the parser cannot drift apart. The
// "" at the end is reached only by a value outside the enum, and no phase line can match it.
const char* PhaseName(TUpdatePhase phase) {
    switch (phase) {
    case TUpdatePhase::Staging: return "staging";
    case TUpdatePhase::Replacing: return "replacing";
    case TUpdatePhase::RollingBack: return "rolling-back";
    }
    return "";
}

bool ParsePhase(const std::string& text, TUpdatePhase& phaseOut) {
    for (TUpdatePhase phase : {TUpdatePhase::Staging, TUpdatePhase::Replacing, TUpdatePhase::RollingBack})
        if (text == PhaseName(phase)) {
            phaseOut = phase;
            return true;
        }
    return false;
}

// Always eight upper-case digits, zero-padded: 0x20 gives "00000020". The fixed width is what lets
// ParseItem read each field at a fixed offset.
std::string Hex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(value));
    return text;
}

// Takes exactly eight characters, and strtoul must read all of them in base 16: "00000020" gives
// 0x20, while "0000002G" fails.
bool ParseHex(const std::string& text, uint32_t& valueOut) {
    if (text.size() != 8) return false;
    char* end = nullptr;
    valueOut = static_cast<uint32_t>(std::strtoul(text.c_str(), &end, 16));
    return end == text.c_str() + text.size();
}

// Every line ends in CR LF, and "end" comes last. ParseRecord accepts the other kinds in any
// order.
std::string RecordText(const TUpdateRecord& record) {
    std::string text = std::string(Header) + "\r\n";
    text += std::string("phase ") + PhaseName(record.Phase) + "\r\n";
    text += std::string("main-program-stopped ") + (record.MainProgramStopped ? "1" : "0") + "\r\n";
    text += "staging " + record.StagingFolder + "\r\n";
    for (const std::string& folder : record.CreatedFolders) text += "folder " + folder + "\r\n";
    for (const TUpdateRecordItem& item : record.Items)
        text += std::string("item ") + (item.Existed ? "1 " : "0 ") + Hex(item.OldAttributes) + " " +
                Hex(item.NewAttributes) + " " + item.Target + "\t" + item.NewCopy + "\r\n";
    return text + EndLine + "\r\n";
}

// path must start with folder (ASCII letters compared without case), then a "\", then at least one
// more character. So "~sxupdate\x" is inside "~sxupdate", while "~sxupdate2\x" and "~sxupdate\"
// are not.
bool IsInsideFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path[folder.size()] == '\\' &&
           SameTextAscii(path.substr(0, folder.size()), folder);
}

// Reads fixed offsets: the flag at 0, spaces at 1, 10 and 19, the old attributes at 2..9, the new
// ones at 11..18, and the paths from 20. "1 00000020 00000000 data\a.txt<TAB>..." gives Existed
// true, OldAttributes 0x20 and NewAttributes 0. The minimum size of 21 leaves at least one path
// character.
bool ParseItem(const std::string& rest, TUpdateRecordItem& itemOut) {
    // "E OOOOOOOO NNNNNNNN target<TAB>new"
    if (rest.size() < 21 || (rest[0] != '0' && rest[0] != '1') || rest[1] != ' ' || rest[10] != ' ' || rest[19] != ' ')
        return false;
    itemOut.Existed = rest[0] == '1';
    if (!ParseHex(rest.substr(2, 8), itemOut.OldAttributes) || !ParseHex(rest.substr(11, 8), itemOut.NewAttributes))
        return false;
    const std::string paths = rest.substr(20);
    const size_t tab = paths.find('\t');
    // Only the first tab splits the paths. A tab at 0 would leave Target empty, and a tab at the
    // end would leave NewCopy empty.
    if (tab == std::string::npos || tab == 0 || tab + 1 == paths.size()) return false;
    itemOut.Target = paths.substr(0, tab);
    itemOut.NewCopy = paths.substr(tab + 1);
    // Only the text rule is checked here; TInstallationUpdate checks each path for links before it
    // acts.
    return IsInsideName(itemOut.Target) && IsInsideName(itemOut.NewCopy);
}

// The record is built in a local and moved to recordOut only once every check passes, so a damaged
// text leaves recordOut untouched. A repeated phase or staging line overwrites the earlier one,
// and main-program-stopped may be absent (false).
bool ParseRecord(const std::string& text, TUpdateRecord& recordOut) {
    TUpdateRecord record;
    bool header = false, ended = false, phase = false, staging = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // Text that does not end in "\n" fails, as does an empty text, since it never reaches
        // "end".
        if (end == std::string::npos) return false;   // a line without its end: cut off
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Any line after "end", even an empty one, makes the record damaged.
        if (ended) return false;
        if (!header) {
            if (line != Header) return false;
            header = true;
            continue;
        }
        if (line == EndLine) {
            ended = true;
            continue;
        }
        const size_t space = line.find(' ');
        // A line without a space, an empty line among them, is damaged.
        if (space == std::string::npos) return false;
        const std::string kind = line.substr(0, space);
        const std::string rest = line.substr(space + 1);
        if (kind == "phase") {
            if (!ParsePhase(rest, record.Phase)) return false;
            phase = true;
        } else if (kind == "main-program-stopped") {
            if (rest != "0" && rest != "1") return false;
            record.MainProgramStopped = rest == "1";
        } else if (kind == "staging") {
            // One name directly in the installation: the clean-up removes it with all it holds.
            if (!IsInsideName(rest) || rest.find_first_of("\\/") != std::string::npos) return false;
            record.StagingFolder = rest;
            staging = true;
        } else if (kind == "folder") {
            if (!IsInsideName(rest)) return false;
            record.CreatedFolders.push_back(rest);
        } else if (kind == "item") {
            TUpdateRecordItem item;
            if (!ParseItem(rest, item)) return false;
            record.Items.push_back(item);
        } else {
            return false;
        }
    }
    // "end", "phase" and "staging" are required, while folders and items are not, so a record with
    // no items parses.
    if (!ended || !phase || !staging) return false;
    for (const TUpdateRecordItem& item : record.Items)
        if (!IsInsideFolder(item.NewCopy, record.StagingFolder)) return false;
    recordOut = std::move(record);
    return true;
}

// missingOut is true only when the open fails because the file or its path does not exist; any
// other failure makes ReadUpdateRecord report Damaged. The size is checked against MaxRecordBytes
// before anything is allocated.
bool ReadWholeFile(const std::string& path, std::string& textOut, bool& missingOut) {
    THandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    missingOut = !file.IsValid() && (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
    if (!file.IsValid()) return false;
    const DWORD size = GetFileSize(file.Get(), nullptr);
    if (size == INVALID_FILE_SIZE || size > MaxRecordBytes) return false;
    textOut.assign(size, '\0');
    DWORD got = 0;
    // A read shorter than the size fails; an empty file succeeds with empty text.
    return size == 0 || (ReadFile(file.Get(), textOut.data(), size, &got, nullptr) && got == size);
}

} // namespace

// The draft is made anew on each write (CREATE_ALWAYS) and opened without sharing.
bool WriteUpdateRecord(const std::string& folder, const TUpdateRecord& record) {
    const std::string base = IncludeTrailingBackslash(folder);
    const std::string draft = base + UpdateRecordDraftName;
    const std::string text = RecordText(record);
    {
        THandle file(CreateFileA(draft.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
        if (!file.IsValid()) return false;
        DWORD written = 0;
        // Flushed before the rename: the record must never be found cut short after a power loss.
        if (!WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written != text.size() || !FlushFileBuffers(file.Get())) {
            // Reset closes the draft first: it was opened without delete sharing, so deleting it
            // while open would fail.
            file.Reset();
            DeleteFileA(draft.c_str());
            return false;
        }
    }
    // On a failed rename the draft goes, and the record already there stays as it was.
    if (!MoveFileExA(draft.c_str(), (base + UpdateRecordName).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(draft.c_str());
        return false;
    }
    return true;
}

// None means only that no record file exists. A record that cannot be opened for any other reason,
// is too large, or fails to parse is Damaged.
TUpdateRecordState ReadUpdateRecord(const std::string& folder, TUpdateRecord& recordOut) {
    std::string text;
    bool missing = false;
    if (!ReadWholeFile(IncludeTrailingBackslash(folder) + UpdateRecordName, text, missing))
        return missing ? TUpdateRecordState::None : TUpdateRecordState::Damaged;
    return ParseRecord(text, recordOut) ? TUpdateRecordState::Read : TUpdateRecordState::Damaged;
}

bool RemoveUpdateRecord(const std::string& folder) {
    const std::string base = IncludeTrailingBackslash(folder);
    // The draft's delete may fail without effect on the result.
    DeleteFileA((base + UpdateRecordDraftName).c_str());
    const std::string record = base + UpdateRecordName;
    // Also true when the record's attributes cannot be read after the delete, so a record already
    // gone counts as removed.
    return DeleteFileA(record.c_str()) || GetFileAttributesA(record.c_str()) == INVALID_FILE_ATTRIBUTES;
}

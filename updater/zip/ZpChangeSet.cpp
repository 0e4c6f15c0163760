// updater/zip/ZpChangeSet.cpp -- new, replaced and refreshed items of the new directory
#include "ZpChangeSet.h"

#include "ZpBaseArchiver.h"
#include "ZpCollation.h"
#include "ZpException.h"
#include "ZpInternal.h"
#include "ZpPath.h"
#include "ZpPlatform.h"
#include "ZpVolumeSet.h"

#include <algorithm>

using zp::internal::AsciiUpper;
using zp::internal::Backslashed;
using zp::internal::MatchesAny;

// An empty mask means the archiver's own mask list; a given exclusion is added to the archiver's
// exclusions rather than replacing them. Masks resolve against BaseDir.
void TZpChangeSet::AddFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask) {
    std::vector<std::string> masks = fileMask.empty() ? FArchiver.FFileMasks : std::vector<std::string>{fileMask};
    std::vector<std::string> exclusions = FArchiver.FExclusionMasks;
    if (!exclusionMask.empty()) exclusions.push_back(exclusionMask);
    std::string baseDir = ZpIncludeTrailingBackslash(ZpResolvePath(FArchiver.BaseDir, std::string()));
    for (const std::string& mask : masks) {
        if (mask.empty()) continue;
        std::string full = ZpResolvePath(baseDir, mask);
        // A mask naming an existing folder adds the folder item itself when searchAttr allows
        // faDirectory, and then its contents by "*.*"; going into subfolders still follows
        // Recurse.
        if (zp::platform::DirectoryExists(full)) {
            // A folder named by itself comes with everything in it.
            full = ZpExcludeTrailingBackslash(full);
            if (static_cast<uint16_t>(searchAttr) & faDirectory) AddFoundFile(full, true, baseDir);
            AddFolder(full + "\\", "*.*", searchAttr, exclusions, baseDir);
            continue;
        }
        // Otherwise the last part is a file pattern within its folder, and an empty pattern (a
        // mask ending in a separator) is taken as "*.*".
        std::string pattern = ZpExtractFileName(full);
        AddFolder(ZpExtractFilePath(full), pattern.empty() ? std::string("*.*") : pattern, searchAttr, exclusions,
                  baseDir);
    }
}

void TZpChangeSet::AddFromStream(const std::string& storedName, std::shared_ptr<TZpStream> source) {
    // Stored names use forward slashes and no leading slash: "/a/b.txt" is stored as "a/b.txt".
    std::string name = zp::internal::Slashed(storedName);
    while (!name.empty() && name[0] == '/') name.erase(0, 1);
    // With no source file, SetUpItem stamps the item with the current time.
    PutNewItem(std::string(), name, faArchive, std::move(source));
}

void TZpChangeSet::UpdateItem(int index, const std::string& sourceFile) {
    TZpDirArray& items = FArchiver.FDirectory->NewItems();
    const TDirItem& item = items[index];
    // The item keeps its stored name and comment but takes the source's attributes, or the archive
    // bit when they cannot be read.
    int64_t attributes = zp::platform::FileAttributes(sourceFile);
    uint32_t attr = attributes < 0 ? faArchive : static_cast<uint32_t>(attributes);
    TDirItem fresh = item;
    SetUpItem(fresh, sourceFile, item.Name, attr, item.Comment);
    // An item added earlier in this same update stays an addition; any other becomes an update.
    fresh.Operation = static_cast<uint8_t>(item.Modified && item.Operation == poAdd ? poAdd : poUpdate);
    items.PutItem(index, fresh);
}

void TZpChangeSet::Refresh(int index, const std::string& baseDir) {
    const TDirItem& item = FArchiver.FDirectory->NewItems()[index];
    // A stored name that climbs out of the base folder must not pull in a file from elsewhere.
    if (item.IsDirectory() || !ZpIsSafeItemName(item.Name)) return;
    std::string source = baseDir + Backslashed(item.Name);
    // An item is refreshed only when its source file exists under baseDir and the overwrite rules
    // allow it.
    if (!zp::platform::FileExists(source)) return;
    if (!MayReplace(item, source, item.Name)) return;
    FArchiver.UpdateItem(index, source);
}

int TZpChangeSet::FindNewItem(const std::string& storedName) const {
    const TZpDirArray& items = FArchiver.FDirectory->NewItems();
    // Names compare case-insensitively for ASCII letters; the first match wins, and -1 means none.
    std::string wanted = AsciiUpper(storedName);
    for (int i = 0; i < items.Count(); ++i)
        if (AsciiUpper(items[i].Name) == wanted) return i;
    return -1;
}

void TZpChangeSet::SetUpItem(TDirItem& item, const std::string& sourceFile, const std::string& storedName,
                             uint32_t attributes, const std::string& comment) {
    const TZpBaseArchiver& a = FArchiver;
    bool folder = (attributes & faDirectory) != 0;
    bool variant = a.FDirectory->EndRecord().Signature == zp::VariantEndSignature;
    uint16_t version = variant ? 0x4114 : a.Options.OEMFileNames ? 20 : 0x0B14;
    uint32_t stamp = 0;
    // The source file's time is used, or the current time when there is no source or its time
    // cannot be read.
    if (sourceFile.empty() || !zp::platform::FileDosDateTime(sourceFile, stamp)) stamp = zp::platform::NowDosDateTime();
    // Folders and names matching a no-compression mask are stored uncompressed; all others get the
    // default method.
    bool stored = folder || MatchesAny(a.FNoCompressionMasks, Backslashed(storedName));
    item.Header = zp::TCentralHeader();
    item.Header.Signature = variant ? zp::VariantCentralSignature : zp::CentralSignature;
    item.Header.VersionMadeBy = item.Header.VersionNeeded = version;
    // A file is marked encrypted exactly when the archiver has a password; a folder never is.
    item.Header.Flags = folder ? 2 : a.Password.empty() ? 0 : 1;
    item.Header.Method = stored ? 0 : a.FDefaultMethod;
    item.Header.Time = static_cast<uint16_t>(stamp & 0xFFFF);
    item.Header.Date = static_cast<uint16_t>(stamp >> 16);
    item.Header.Crc = folder ? 0 : 0xFFFFFFFFu;
    item.Header.NameLength = static_cast<uint16_t>(storedName.size());
    item.Header.ExternalAttributes = attributes;
    item.Name = storedName;
    item.Comment = comment;
    // Extra fields of the old data (another tool's AES or time fields) would misdescribe the new data.
    item.ExtraFields.clear();
    item.Zip64 = false;
    // Sizes and offsets are zeroed for the new data.
    item.UncompressedSize64 = item.CompressedSize64 = item.LocalHeaderOffset64 = 0;
    item.DiskNumberStart32 = 0;
    item.Password = folder ? std::string() : a.Password;
    item.SourceFile = sourceFile;
    item.Stream.reset();
    item.StreamStart = 0;
    item.CompressionMode = static_cast<uint8_t>(stored ? 0 : a.FCompressionMode);
    item.WorkValue = 0;
    item.Modified = true;
}

bool TZpChangeSet::MayReplace(const TDirItem& item, const std::string& sourceFile, const std::string& storedName) {
    TZpBaseArchiver& a = FArchiver;
    // A read-only item is never replaced unless ReplaceReadOnly is set.
    if (!a.Options.ReplaceReadOnly && (item.Header.ExternalAttributes & faReadOnly)) return false;
    uint32_t itemStamp = zp::internal::DosStamp(item.Header);
    uint32_t fileStamp = 0;
    bool stamped = !sourceFile.empty() && zp::platform::FileDosDateTime(sourceFile, fileStamp);
    // A source with no readable time counts as made now, so omIfNewer then replaces any item
    // stamped in the past.
    if (!stamped) fileStamp = zp::platform::NowDosDateTime();
    switch (a.Options.OverwriteMode) {
    case omPrompt: {
        bool confirm = true;
        std::string dest = storedName;
        // The handler gets the source path (the stored name for a stream) and the stored name as
        // destination.
        a.DoOnConfirmOverwrite(sourceFile.empty() ? storedName : sourceFile, dest, confirm);
        return confirm;
    }
    case omNever: return false;
    case omIfNewer: return static_cast<int32_t>(fileStamp) > static_cast<int32_t>(itemStamp);
    case omIfOlder: return static_cast<int32_t>(fileStamp) < static_cast<int32_t>(itemStamp);
    // omAlways, and any mode not listed, replaces.
    default: return true;
    }
}

void TZpChangeSet::PutNewItem(const std::string& sourceFile, std::string storedName, uint32_t attributes,
                              std::shared_ptr<TZpStream> source) {
    std::string comment;
    // The handler may rename the item, change its attributes or set its comment; an empty name
    // drops the file.
    FArchiver.DoOnStoreFile(storedName, attributes, comment);
    if (storedName.empty()) return;
    TZpDirArray& items = FArchiver.FDirectory->NewItems();
    int existing = FindNewItem(storedName);
    TDirItem item;
    // An item already under the same name in any letter case is replaced at its own position, but
    // only when MayReplace allows it.
    if (existing >= 0) {
        item = items[existing];
        if (!MayReplace(item, sourceFile, storedName)) return;
        // Replaced in this same update (two files, one stored name) it is still being added.
        item.Operation = static_cast<uint8_t>(item.Modified && item.Operation == poAdd ? poAdd : poUpdate);
    } else {
        item.Operation = poAdd;
        item.NewItem = true;
    }
    SetUpItem(item, sourceFile, storedName, attributes, comment);
    if (source) {
        // The stream's current position is kept as the start of the item's data.
        item.StreamStart = source->Position();
        item.Stream = std::move(source);
    }
    if (existing >= 0) items.PutItem(existing, item);
    else items.Add(item);
}

void TZpChangeSet::AddFoundFile(const std::string& path, bool folder, const std::string& baseDir) {
    bool confirm = true;
    FArchiver.DoOnConfirmProcessFile(path, poAdd, confirm);
    if (!confirm) return;
    std::string name = ZpStoredName(path, baseDir, FArchiver.Options.StorePath);
    if (name.empty()) return;
    int64_t attributes = zp::platform::FileAttributes(path);
    // A file loses the directory bit and gets the archive bit when its attributes cannot be read;
    // a folder gets a trailing '/' and its real attributes plus the directory bit.
    uint32_t attr = folder ? faDirectory : attributes < 0 ? faArchive : static_cast<uint32_t>(attributes) & ~faDirectory;
    if (folder) {
        name += '/';
        if (attributes >= 0) attr = static_cast<uint32_t>(attributes) | faDirectory;
    }
    PutNewItem(path, name, attr, nullptr);
}

void TZpChangeSet::AddFolder(const std::string& folder, const std::string& pattern, int16_t searchAttr,
                             const std::vector<std::string>& exclusions, const std::string& baseDir) {
    std::vector<zp::platform::TFolderEntry> entries;
    // A folder that cannot be listed is skipped without error.
    if (!zp::platform::ListFolder(folder, entries)) return;
    // Folders list in no fixed order on every system: sort, so an archive's order does not depend on it.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return AsciiUpper(a.Name) < AsciiUpper(b.Name); });
    // Widening through uint16_t keeps a negative searchAttr from setting the high bits.
    const uint32_t allowed = static_cast<uint16_t>(searchAttr);
    const std::string archive = AsciiUpper(ZpExpandFileName(FArchiver.FileName));
    const std::string volumeName = FArchiver.FVolumes->CurrentName();
    const std::string volume = AsciiUpper(ZpExpandFileName(volumeName));
    for (const auto& e : entries) {
        std::string path = folder + e.Name;
        bool isFolder = (e.Attributes & faDirectory) != 0;
        if ((e.Attributes & (faHidden | faSysFile | faVolumeID) & ~allowed) != 0) continue;
        std::string relative = Backslashed(ZpStoredName(path, baseDir, spRelativePath));
        // Exclusions test both the bare name and the path relative to the base folder, so an
        // excluded folder is never entered.
        if (MatchesAny(exclusions, e.Name) || MatchesAny(exclusions, relative)) continue;
        if (isFolder) {
            // A subfolder becomes an item only when its name matches the pattern, but with Recurse
            // it is searched regardless.
            if ((allowed & faDirectory) && ZpCompareMask(e.Name, pattern, true)) AddFoundFile(path, true, baseDir);
            if (FArchiver.Options.Recurse) AddFolder(path + "\\", pattern, searchAttr, exclusions, baseDir);
            continue;
        }
        if (!ZpCompareMask(e.Name, pattern, true)) continue;
        // The archive must not swallow itself (nor the volume being written).
        std::string full = AsciiUpper(ZpExpandFileName(path));
        // Paths are compared after being expanded and upper-cased.
        if (full == archive || (!volumeName.empty() && full == volume)) continue;
        AddFoundFile(path, false, baseDir);
    }
}

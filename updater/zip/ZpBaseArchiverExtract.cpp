// updater/zip/ZpBaseArchiverExtract.cpp -- TZpBaseArchiver: search, the item loop, writing and decoding items
//
// ExtractFiles tags the items a mask finds and runs them through one loop, under the process-wide
// lock. Each item is decoded into a temporary file beside its target; only a complete item whose
// size and CRC-32 passed replaces the target, so a failed, cancelled or skipped item leaves the
// old file as it was; with StageExtractedItems no target is replaced at all, and the decoded
// items wait in their temporary files for the caller. Item names that would leave the base
// folder are refused.
#include "ZpBaseArchiver.h"

#include "ZpChecksum.h"
#include "ZpCollation.h"
#include "ZpException.h"
#include "ZpInflater.h"
#include "ZpPath.h"
#include "ZpPlatform.h"
#include "ZpZlib.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Largest number of bytes StreamDecode reads from the archive in one step; it also caps the read
// buffer, so a large item never needs a buffer as big as its whole compressed size.
constexpr size_t ChunkSize = 1048576;
// Fixed length of the header BlockDecode reads before the first block; it is also taken off the
// item's compressed size, so an item shorter than this is rejected.
constexpr size_t BlockHeaderSize = 50;
// The attribute bits a search tests; read-only, archive and higher bits pass always.
constexpr uint32_t SearchedAttributes = faHidden | faSysFile | faVolumeID | faDirectory;
// The bits Win32 lets SetFileAttributes set; Unix zips keep their mode in the high word.
constexpr uint32_t SettableAttributes = 0x3127;

// Works on its by-value copy, so the caller's string is left as it was.
std::string Slashed(std::string s, char from, char to) {
    std::replace(s.begin(), s.end(), from, to);
    return s;
}

// Returns everything up to and including the last backslash, or an empty string when there is
// none: "a\\b\\c.txt" gives "a\\b\\", "c.txt" gives "". Only backslashes count, so callers convert
// slashes first.
std::string FolderPart(const std::string& s) {
    size_t p = s.rfind('\\');
    return p == std::string::npos ? std::string() : s.substr(0, p + 1);
}

} // namespace

// A function-local static is initialised once, even under concurrent first calls, so every caller
// gets the same mutex.
std::recursive_mutex& TZpBaseArchiver::ProcessLock() {
    // Serialises the item loops of all archivers in the process; recursive, as a handler may start another loop.
    static std::recursive_mutex lock;
    return lock;
}

// Both checks come before tagging, so a closed archive, or one inside an unfinished update, keeps
// its tags untouched.
void TZpBaseArchiver::ExtractFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask) {
    if (!FActive) throw EZpException(zp::err::NotOpen, this);
    if (FUpdateCount > 0) throw EZpException(zp::err::UpdateNotEnded, this);
    TagFiles(fileMask, searchAttr, exclusionMask);
    ProcessTaggedFiles(poExtract);
}

// Clears every tag, then tags each item the search finds. With no directory it returns without
// clearing, and ProcessTaggedFiles then throws NotOpen.
void TZpBaseArchiver::TagFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask) {
    if (!FDirectory) return;
    ItemsInUse().ClearTags();
    TZpArchiveItem item;
    // One item record carries the search state (mask, attributes, index) from FindFirst through
    // every FindNext.
    for (bool found = FindFirst(fileMask, item, exclusionMask, searchAttr); found; found = FindNext(item))
        ItemsInUse().ItemRef(item.ItemIndex).Tag = true;
}

bool TZpBaseArchiver::FindFirst(const std::string& fileMask, TZpArchiveItem& item, const std::string& exclusionMask,
                                int16_t searchAttr) {
    // The drive part is cut off, the mask is turned to forward slashes like the stored names, and
    // it is then cut to 260 characters.
    std::string mask = fileMask.substr(ZpExtractFileDrive(fileMask).size());
    mask = Slashed(mask, '\\', '/');
    item.Mask = mask.substr(0, 260);
    item.ExclusionMask = exclusionMask;
    item.UseMaskLists = false;
    item.HasWildcards = item.Mask.find_first_of("*?") != std::string::npos;
    item.SearchAttr = static_cast<uint16_t>(searchAttr);
    // The search starts at item 0. SearchStep leaves ItemIndex on the item it found, so FindNext
    // steps one past it.
    item.ItemIndex = 0;
    return SearchStep(item);
}

bool TZpBaseArchiver::FindNext(TZpArchiveItem& item) {
    // After a failed search ItemIndex equals ItemCount, so each further FindNext also returns
    // false.
    ++item.ItemIndex;
    return SearchStep(item);
}

bool TZpBaseArchiver::SearchStep(TZpArchiveItem& item) {
    // std::max keeps a negative index from being used.
    for (int i = std::max(0, item.ItemIndex); i < ItemCount(); ++i) {
        const TDirItem& it = ItemsInUse()[i];
        std::string name = it.Name;
        // A folder item's trailing separator is dropped, so "docs/" is matched as "docs".
        if (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
        std::string backslashed = Slashed(name, '/', '\\');
        if (!Options.Recurse && FolderPart(backslashed) != FolderPart(Slashed(item.Mask, '/', '\\'))) continue;
        bool match;
        if (!item.UseMaskLists) {
            // A single mask matches either the whole stored name or only its file name, so "*.txt"
            // also finds "sub/a.txt"; an empty mask matches nothing.
            match = !item.Mask.empty() && (ZpCompareMask(name, item.Mask, true) ||
                                            ZpCompareMask(ZpExtractFileName(backslashed), item.Mask, true));
        } else {
            // With mask lists an item must match at least one include mask and no exclusion mask,
            // so an exclusion always wins; empty masks in either list are ignored.
            match = false;
            for (const std::string& m : FFileMasks) match = match || (!m.empty() && ZpCompareMask(backslashed, m, true));
            for (const std::string& m : FExclusionMasks)
                if (!m.empty() && ZpCompareMask(backslashed, m, true)) match = false;
        }
        if (!match) continue;
        // An item is skipped when it carries any hidden, system, volume or folder bit the caller's
        // search attributes lack; a searchAttr without faDirectory, for instance, passes no folder
        // items.
        if ((it.Header.ExternalAttributes & SearchedAttributes & ~item.SearchAttr) != 0) continue;
        item.ItemIndex = i;
        item.FileName = ZpExtractFileName(backslashed);
        item.StoragePath = FolderPart(backslashed);
        item.CompressedSize = static_cast<int64_t>(it.CompressedSize());
        item.UncompressedSize = static_cast<int64_t>(it.UncompressedSize());
        // Percent saved: 400 compressed of 1000 gives 60. An empty item counts as 100, and an item
        // that grew is clamped to 0 below.
        item.CompressionRate = item.UncompressedSize != 0
                                   ? (1.0 - double(item.CompressedSize) / double(item.UncompressedSize)) * 100.0
                                   : 100.0;
        if (item.CompressionRate < 0) item.CompressionRate = 0;
        // Bit 0 of the general purpose flags marks an encrypted item in the zip format.
        item.Encrypted = (it.Header.Flags & 1) != 0;
        item.LastModFileTime = it.Header.Time;
        item.LastModFileDate = it.Header.Date;
        item.CRC = it.Header.Crc;
        item.ExternalFileAttributes = it.Header.ExternalAttributes;
        item.Comment = it.Comment;
        return true;
    }
    // Parked at the end so that a later FindNext fails too.
    item.ItemIndex = ItemCount();
    return false;
}

void TZpBaseArchiver::ProcessTaggedFiles(TZpProcessOperation operation) {
    // Held for the whole loop, through every handler the loop calls.
    std::lock_guard<std::recursive_mutex> hold(ProcessLock());
    if (!FDirectory) throw EZpException(zp::err::NotOpen, this);
    // Deleting and refreshing change the new directory: only an update accepts them.
    if (operation == poDelete) CheckUpdating(zp::err::DeleteNotUpdating);
    if (operation == poUpdate) CheckUpdating(zp::err::UpdateNotUpdating);
    TZpDirArray& items = ItemsInUse();
    // These counters feed ReportProgress's overall percentage; FFilesTotal counts tagged items
    // only.
    FFilesProcessed = 0;
    FFilesTotal = 0;
    for (int i = 0; i < items.Count(); ++i) FFilesTotal += items[i].Tag ? 1 : 0;
    FCancelled = false;
    FProgressEnabled = true;
    FOperation = operation;
    // Only extraction and testing report file and overall progress; deleting and refreshing run
    // without it.
    bool progress = operation == poExtract || operation == poTest;
    TZpAction action = fxaIgnore;
    if (progress) DoOnOverallProgress(operation, ppStart, 0, FCancelled);
    if (!FCancelled) {
        // The index is advanced inside the loop, because deleting an item shifts the later ones
        // down.
        for (int index = 0; index < items.Count();) {
            if (!items[index].Tag) {
                ++index;
                continue;
            }
            // For an update the operation the change set already stored on the item (add or
            // update) is kept.
            if (operation != poUpdate) items.ItemRef(index).Operation = static_cast<uint8_t>(operation);
            // Reset for each item, so an earlier item's retry or abort answer does not carry over.
            action = fxaIgnore;
            bool removed = false;
            // Runs the item once and repeats only when the failure handler answers fxaRetry,
            // reading the name afresh each time.
            for (;;) {
                std::string storedName = items[index].Name;
                std::string name = Slashed(storedName, '/', '\\');
                try {
                    bool confirm = true;
                    DoOnConfirmProcessFile(name, operation, confirm);
                    if (!confirm) break;
                    // Recomputed on each attempt, with a trailing backslash; an empty BaseDir
                    // means the current directory.
                    std::string baseDir = ZpIncludeTrailingBackslash(BaseDir.empty() ? zp::platform::CurrentDir() : BaseDir);
                    if (progress) {
                        DoOnFileProgress(storedName, operation, 0, ppStart, FCancelled);
                        if (FCancelled) break;
                    }
                    FPasswordSkipped = false;   // a folder item never asks: no answer of an earlier item may count
                    switch (operation) {
                    case poExtract: ExtractTaggedFile(index, name, baseDir); break;
                    case poTest: TestTaggedItem(index); break;
                    case poUpdate: RefreshTaggedItem(index, baseDir); break;
                    case poDelete:
                        items.Delete(index);
                        removed = true;
                        break;
                    default: throw EZpNotSupported("This item operation");
                    }
                    if (progress) {
                        bool cancel = FCancelled;
                        DoOnFileProgress(storedName, operation, 100, ppEnd, cancel);
                        // The handler may add a cancel but cannot undo one already made.
                        FCancelled = FCancelled || cancel;
                    }
                    // A skipped password leaves the item unwritten: it is not done.
                    if (!FCancelled && !FPasswordSkipped) ++FFilesProcessed;
                    break;
                } catch (const EZpException& e) {
                    // The handler starts from fxaIgnore, which moves on to the next item; fxaAbort
                    // stops the loop just below.
                    action = fxaIgnore;
                    DoOnProcessFileFailure(name, operation, e.NativeCode(), e.MessageIndex(), e.what(), action);
                    if (action != fxaRetry) break;
                }
            }
            if (action == fxaAbort || FCancelled) break;
            if (!removed) ++index;   // else the next item has moved to this index
        }
    }
    if (progress) {
        bool cancel = FCancelled;
        DoOnOverallProgress(operation, ppEnd, 100, cancel);
        FCancelled = FCancelled || cancel;
    }
    // Pending changes are dropped with the update.
    if ((FCancelled || action == fxaAbort) && FUpdateCount > 0) DropUpdate();
}

void TZpBaseArchiver::ExtractTaggedFile(int index, const std::string& fileName, const std::string& baseDir) {
    const TDirItem& item = FDirectory->Items()[index];
    uint32_t fileAttr = item.Header.ExternalAttributes;
    std::string name = fileName;
    // The handler may change the name and attributes, and every check below uses the changed
    // values.
    DoOnExtractFile(name, fileAttr, item.Comment);
    // "..", drives, ":" and leading separators would write outside the base folder.
    if (!ZpIsSafeItemName(name)) throw EZpException(zp::err::CannotCreateFile, this, {name});
    // An item is a folder by its directory attribute or by a trailing separator.
    bool folder = (fileAttr & faDirectory) != 0 || name.back() == '\\' || name.back() == '/';
    // Without CreateDirs, folder items are skipped and files land flat in the base folder under
    // their file name alone: "a\\b\\c.txt" becomes baseDir + "c.txt".
    if (!Options.CreateDirs) {
        if (folder) return;
        name = ZpExtractFileName(name);
    }
    std::string target = baseDir + name;
    if (Options.CreateDirs) {
        std::string dir = ZpExtractFilePath(target);
        // For a folder item the whole target is the folder to create; for a file only its parent
        // folder is.
        if (folder) dir = ZpIncludeTrailingBackslash(target);
        if (!dir.empty() && !ZpForceDirectories(dir)) throw EZpException(zp::err::CannotCreateDir, this, {ZpExcludeTrailingBackslash(dir)});
    }
    if (folder) return;
    int64_t existing = zp::platform::FileAttributes(target);
    // The overwrite rules apply only when a file, not a folder, already exists at the target; a
    // missing target is always written.
    if (existing >= 0 && !(existing & faDirectory)) {
        // A read-only target is left as it is, without error, unless ReplaceReadOnly is set.
        if (!Options.ReplaceReadOnly && (existing & faReadOnly)) return;
        // Date in the high 16 bits and time in the low 16, so comparing packed values orders by
        // date, then by time.
        uint32_t itemStamp = (static_cast<uint32_t>(item.Header.Date) << 16) | item.Header.Time;
        uint32_t fileStamp = 0;
        switch (Options.OverwriteMode) {
        case omPrompt: {
            bool confirm = true;
            DoOnConfirmOverwrite(fileName, target, confirm);
            if (!confirm) return;
            break;
        }
        case omAlways: break;
        case omNever: return;
        // omIfNewer writes only when the item is strictly newer than the file, omIfOlder only when
        // it is strictly older; when the file's stamp cannot be read the item is skipped in both
        // modes.
        case omIfNewer:
            if (!zp::platform::FileDosDateTime(target, fileStamp) ||
                !(static_cast<int32_t>(fileStamp) < static_cast<int32_t>(itemStamp)))
                return;
            break;
        case omIfOlder:
            if (!zp::platform::FileDosDateTime(target, fileStamp) ||
                !(static_cast<int32_t>(fileStamp) > static_cast<int32_t>(itemStamp)))
                return;
            break;
        }
    }
    WriteItemToTarget(index, target, fileAttr);
}

void TZpBaseArchiver::WriteItemToTarget(int index, const std::string& target, uint32_t fileAttr) {
    const TDirItem& item = FDirectory->Items()[index];
    // The temporary file goes in StagingFolder when one is set, otherwise beside the target, and
    // in "." when the target has no folder part.
    std::string folder = StagingFolder.empty() ? ZpExtractFilePath(target) : ZpIncludeTrailingBackslash(StagingFolder);
    std::string tempPath;
    std::unique_ptr<TZpStream> out = zp::platform::CreateTempFile(folder.empty() ? std::string(".") : folder, ZpStagingPrefix, tempPath);
    if (!out) throw EZpException(zp::err::CannotCreateFile, this, {target});
    bool failed = false;
    std::exception_ptr error;
    // Any exception from decoding is held until the temporary file is closed and removed, and is
    // then rethrown unchanged.
    try {
        DecompressItem(index, *out);
    } catch (...) {
        failed = true;
        error = std::current_exception();
    }
    // The stream is flushed and closed before its time is set and the file is moved.
    if (Options.FlushBuffers) out->Flush();
    out.reset();
    zp::platform::SetFileDosDateTime(tempPath, (static_cast<uint32_t>(item.Header.Date) << 16) | item.Header.Time);
    // A failed, password-skipped or cancelled item removes only its temporary file, so the target
    // is untouched; a skip or a cancel returns without an error.
    if (failed || FPasswordSkipped || FCancelled) {
        zp::platform::RemoveFile(tempPath);
        if (error) std::rethrow_exception(error);
        return;
    }
    uint32_t attributes = 0;
    // With SetAttributes only the settable bits of the stored attributes are kept, and a fixed
    // nonzero value is used when none remain; without it attributes stays 0 and the target's
    // attributes are not set after the move.
    if (Options.SetAttributes) {
        attributes = fileAttr & SettableAttributes;
        if (!attributes) attributes = 0x80;
    }
    if (StageExtractedItems) {
        // The temporary file stays in place and is listed with its target and attributes for the
        // caller to move later.
        FStagedItems.push_back({tempPath, target, attributes});
        return;
    }
    // Win32 refuses to replace a read-only, hidden or system file; the attributes come back on failure.
    int64_t old = zp::platform::FileAttributes(target);
    // The blocking bits are cleared by setting the archive attribute alone before the replace.
    if (old >= 0 && (old & (faReadOnly | faHidden | faSysFile))) zp::platform::ChangeAttributes(target, faArchive);
    if (!zp::platform::MoveReplacing(tempPath, target)) {
        // The target still has its old contents, so its old attributes are put back.
        if (old >= 0) zp::platform::ChangeAttributes(target, static_cast<uint32_t>(old));
        zp::platform::RemoveFile(tempPath);
        throw EZpException(zp::err::CannotCreateFile, this, {target});
    }
    if (attributes) zp::platform::ChangeAttributes(target, attributes);
}

// Overall progress counts finished items plus the current item's fraction: 2 of 4 done with the
// current one half done gives (0.5 + 2) / 4 * 100 = 62.5. Nothing is reported while progress is
// disabled or when total is 0 or less.
void TZpBaseArchiver::ReportProgress(const std::string& name, double done, double total, bool& cancelled) {
    if (!FProgressEnabled || total <= 0) return;
    double part = done / total;
    DoOnFileProgress(name, FOperation, part * 100.0, ppProcess, cancelled);
    // Overall progress is not reported once the file handler has cancelled.
    if (!cancelled && FFilesTotal > 0)
        DoOnOverallProgress(FOperation, ppProcess, (part + FFilesProcessed) / FFilesTotal * 100.0, cancelled);
}

// Reads the item's local header on its own volume, skips the name and extra field, decodes by
// method, then checks the result against the directory's size and CRC.
void TZpBaseArchiver::DecompressItem(int index, TZpStream& outStream) {
    if (!FDirectory || index < 0 || index >= ItemCount()) throw EZpException(zp::err::DecompressIndex, this);
    // Held by value, so the entry stays valid whatever the handlers called during decoding do to
    // the directory.
    const TDirItem item = FDirectory->Items()[index];
    MakeVolumeCurrent(static_cast<int>(item.DiskNumber()));
    ArchiveStream().Seek(static_cast<int64_t>(item.LocalHeaderOffset()));
    // Cleared so that only this item's password answer counts.
    FPasswordSkipped = false;
    bool bad = false;
    // The CRC register starts at all ones and is inverted when compared.
    uint32_t crc = 0xFFFFFFFFu;
    uint64_t written = 0;
    uint8_t raw[zp::LocalHeaderSize];
    zp::TLocalHeader local;
    if (ReadSpanned(raw, sizeof raw) != sizeof raw) {
        bad = true;
    } else {
        local.Load(raw);
        // Both the standard local signature and the variant one are accepted.
        bad = local.Signature != zp::LocalSignature && local.Signature != zp::VariantLocalSignature;
    }
    if (!bad) {
        // The local header's own name and extra lengths decide how much is skipped, since they can
        // differ from the central directory's.
        std::vector<uint8_t> skip(size_t(local.NameLength) + local.ExtraLength);
        bad = ReadSpanned(skip.data(), skip.size()) != skip.size();
    }
    if (!bad) {
        uint16_t method = item.Header.Method;
        // Methods 0 (stored) and 8 (deflate) are streamed; 9 (Deflate64) is refused with its own
        // error.
        if (method == 0 || method == 8) {
            bad = !StreamDecode(index, item, outStream, crc, written);
        } else if (method == 9) {
            throw EZpException(zp::err::Deflate64, this);
        } else if (FZipSignatures || FDirectory->EndRecord().Signature != zp::VariantEndSignature ||
                   item.Header.VersionNeeded < 11) {
            // Only archives in the engine's own signatures hold its block format; in a standard zip
            // another method (bzip2, LZMA, AES...) is simply unsupported.
            bad = true;
        } else {
            bad = !BlockDecode(index, item, outStream, crc, written);
        }
    }
    if (item.WorkValue == 1) bad = true;   // listed by the repair scan as unable to pass (see ZpDirArray.h)
    // Size and CRC are checked only after a complete decode; a cancelled or skipped item was never
    // written in full.
    if (!bad && !FCancelled && !FPasswordSkipped) {
        if (written != item.UncompressedSize()) bad = true;
        else if (~crc != item.Header.Crc) bad = true;
    }
    // With ExtractCorruptedFiles a bad item does not throw, so WriteItemToTarget keeps its output
    // and moves it to the target.
    if (bad && !FCancelled && !ExtractCorruptedFiles && !FPasswordSkipped) throw EZpException(zp::err::ItemCheck, this);
}

// Returns false on any short read, failed inflate or failed write, and returns true on cancel with
// the data incomplete; DecompressItem then skips its checks because FCancelled is set.
bool TZpBaseArchiver::StreamDecode(int, const TDirItem& item, TZpStream& out, uint32_t& crcOut, uint64_t& writtenOut) {
    uint64_t compressed = item.CompressedSize();
    double total = static_cast<double>(compressed);
    bool encrypted = (item.Header.Flags & 1) != 0;
    TZpCryptKeys keys;
    if (encrypted) {
        // An item too short to hold the encryption header is bad; the header's bytes are not part
        // of the data.
        if (compressed < ZpCryptHeaderSize) return false;
        compressed -= ZpCryptHeaderSize;
        // The volume and position are kept so that each password attempt rereads the header from
        // the same place, even after reading has crossed to another volume.
        int volume = VolumeInfo.VolumeNumber;
        int64_t dataStart = ArchiveStream().Position();
        for (;;) {
            MakeVolumeCurrent(volume);
            ArchiveStream().Seek(dataStart);
            uint8_t header[ZpCryptHeaderSize];
            if (ReadSpanned(header, sizeof header) != sizeof header) return false;
            ZpDecryptHeader(Password, keys, header);
            // The last decrypted header byte must equal the check byte made from the flags, CRC
            // and time. On a mismatch the handler is asked for another password, and the loop
            // repeats until a match or a skip.
            if (header[11] == ZpCryptCheckByte(item.Header.Flags, item.Header.Crc, item.Header.Time)) break;
            bool skip = false;
            DoOnPassword(item.Name, Password, skip);
            if (skip) {
                FPasswordSkipped = true;
                return false;
            }
        }
    }
    std::unique_ptr<TZpInflater> inflater;
    // Only deflated items get an inflater; stored items pass straight to the sink.
    if (item.Header.Method == 8) inflater = std::make_unique<TZpInflater>(item.UncompressedSize());
    uint64_t limit = item.UncompressedSize();
    bool writeFailed = false;
    auto sink = [&](const uint8_t* data, size_t n) {
        // CRC and count are updated before the write, so a failed write still counts its bytes;
        // writeFailed makes the result false.
        crcOut = ZpUpdateCrc32(crcOut, data, static_cast<int64_t>(n));
        writtenOut += n;
        if (out.Write(data, n) != n) {
            writeFailed = true;
            return false;
        }
        return true;
    };
    // A chunk, or less for small items: claimed sizes beyond the volume cannot be read anyway.
    TZpStream& in = ArchiveStream();
    uint64_t readable = static_cast<uint64_t>(std::max<int64_t>(0, in.Size() - in.Position()));
    // Without spanning the count is capped one byte past what the volume holds, so a false size
    // cannot force a huge buffer and the extra byte fails the read: a claimed 10 GB with 5 MB left
    // becomes 5 MB + 1.
    if (FSpanningMode == smNone) compressed = std::min(compressed, readable + 1);
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(compressed, ChunkSize)) + 2);
    uint64_t done = 0;
    while (done < compressed) {
        // Progress is reported before each chunk, measured against the claimed compressed size.
        ReportProgress(item.Name, static_cast<double>(done), total, FCancelled);
        if (FCancelled) return true;
        size_t n = static_cast<size_t>(std::min<uint64_t>(ChunkSize, compressed - done));
        if (ReadSpanned(buffer.data(), n) != n) return false;
        if (encrypted) ZpDecryptBuffer(buffer.data(), n, keys);
        if (inflater) {
            // Feed pushes inflated output into the sink and returns false on bad data or a failed
            // write.
            if (!inflater->Feed(buffer.data(), n, sink)) return false;
        } else {
            // A stored item longer than its stated size is bad; no need to write what follows.
            if (writtenOut + n > limit) return false;
            if (!sink(buffer.data(), n)) return false;
        }
        done += n;
    }
    return !writeFailed;
}

bool TZpBaseArchiver::BlockDecode(int, const TDirItem& item, TZpStream& out, uint32_t& crcOut, uint64_t& writtenOut) {
    // Block header: block size (4), block count (4), size of the last block (4), compression kind (1),
    // blocks-compressed flag (1), cipher kind (2, 0xFFFF: none), check block (16), check CRC (4), reserved.
    uint8_t h[BlockHeaderSize];
    if (ReadSpanned(h, sizeof h) != sizeof h) return false;
    // Fields are little-endian; byte 12, the compression kind, is not read.
    uint32_t blockSize = zp::Le32(h), blockCount = zp::Le32(h + 4), lastSize = zp::Le32(h + 8);
    bool compressedBlocks = h[13] != 0;
    uint16_t cipher = zp::Le16(h + 14);
    uint64_t size = item.UncompressedSize();
    uint64_t available = item.CompressedSize();
    // The sizes must agree with the item's before anything is allocated from them.
    if (available < BlockHeaderSize) return false;
    available -= BlockHeaderSize;
    // An empty item must have no blocks. Otherwise the count must be exactly the number of blocks
    // needed, and the last block must fill the rest: size 10000 with blockSize 4096 needs 3
    // blocks, and lastSize must be 10000 - 2 * 4096 = 1808.
    if (size == 0) {
        if (blockCount != 0) return false;
    } else {
        if (blockSize == 0 || blockSize > size || lastSize == 0 || lastSize > blockSize) return false;
        uint64_t count = (size + blockSize - 1) / blockSize;
        if (blockCount != count || (count - 1) * blockSize + lastSize != size) return false;
        // Each block needs at least its 4-byte length, so a count above available / 4 cannot fit
        // in the item.
        if (blockCount > available / 4) return false;
    }
    if (cipher != 0xFFFF) {
        // No block cipher is built in: the check never passes and the question repeats until skipped.
        for (;;) {
            bool skip = false;
            DoOnPassword(item.Name, Password, skip);
            if (skip) {
                FPasswordSkipped = true;
                return false;
            }
        }
    }
    std::vector<uint8_t> block, expanded;
    double total = static_cast<double>(item.CompressedSize());
    double done = BlockHeaderSize;
    for (uint32_t b = 0; b < blockCount; ++b) {
        ReportProgress(item.Name, done, total, FCancelled);
        if (FCancelled) return true;
        uint8_t len[4];
        // available holds the bytes left in the item's compressed data, and every length read is
        // checked against it.
        if (available < 4 || ReadSpanned(len, 4) != 4) return false;
        available -= 4;
        uint32_t length = zp::Le32(len);
        uint32_t expect = b + 1 == blockCount ? lastSize : blockSize;
        // Uncompressed blocks must be exactly their expected size; compressed ones only have to
        // fit in what is left.
        if (length > available || (!compressedBlocks && length != expect)) return false;
        available -= length;
        block.resize(length);
        if (ReadSpanned(block.data(), length) != length) return false;
        const std::vector<uint8_t>* data = &block;
        if (compressedBlocks) {
            // A compressed block must expand to exactly the full block size, or to lastSize for
            // the final block.
            if (!zp::zlib::SafeDecompressBuffer(false, block.data(), block.size(), expect, expanded) || expanded.size() != expect)
                return false;
            data = &expanded;
        }
        crcOut = ZpUpdateCrc32(crcOut, data->data(), static_cast<int64_t>(data->size()));
        writtenOut += data->size();
        if (out.Write(data->data(), data->size()) != data->size()) return false;
        // Progress counts the 4-byte length plus the block's stored bytes.
        done += 4.0 + length;
    }
    // Total size and CRC are checked by DecompressItem.
    return true;
}

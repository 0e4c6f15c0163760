// updater/zip/ZpBaseArchiver.cpp -- the front: properties, opening and closing, search, the item loop,
// updates and the default dialogs
//
// ExtractFiles, TestFiles, UpdateFiles and DeleteFiles tag the items a mask finds and run them
// through one loop, under the process-wide lock; the loop hands each item to its part (the target
// writer, the decoder, the change set) and each failure to OnProcessFileFailure.
#include "ZpBaseArchiver.h"

#include "ZpChangeSet.h"
#include "ZpChecksum.h"
#include "ZpCollation.h"
#include "ZpCommitWriter.h"
#include "ZpException.h"
#include "ZpHeadlessUi.h"
#include "ZpInternal.h"
#include "ZpItemDecoder.h"
#include "ZpPath.h"
#include "ZpPlatform.h"
#include "ZpTargetWriter.h"
#include "ZpUi.h"
#include "ZpVolumeSet.h"

#include <algorithm>
#include <stdexcept>

using zp::internal::Backslashed;
using zp::internal::FormatText;

namespace {

// The attribute bits a search tests; read-only, archive and higher bits pass always.
constexpr uint32_t SearchedAttributes = faHidden | faSysFile | faVolumeID | faDirectory;

// Returns the folder part of a backslashed path with its trailing backslash, or empty when there
// is none. For example, "a\b\c.txt" gives "a\b\" and "c.txt" gives "". SearchStep compares these
// parts to keep a non-recursive search inside the mask's own folder.
std::string FolderPart(const std::string& s) {
    size_t p = s.rfind('\\');
    return p == std::string::npos ? std::string() : s.substr(0, p + 1);
}

} // namespace

// The volume set is built first and is handed this archiver. SetCompressionLevel then recomputes
// the mode and the default method, so the member initializers alone are not the whole starting
// state.
TZpBaseArchiver::TZpBaseArchiver() : FVolumes(std::make_unique<TZpVolumeSet>(*this)) {
    SetCompressionLevel(clFastest);
    VolumeInfo.Reset();
}

// Closing in the destructor commits any pending update and releases the stream. CloseArchive
// swallows commit and end-record failures, so destruction does not throw from them.
TZpBaseArchiver::~TZpBaseArchiver() { CloseArchive(); }

// When no Ui is attached, one function-local headless UI, shared by every archiver in the process,
// answers the default dialogs.
TZpUi& TZpBaseArchiver::UiOrDefault() const {
    static TZpHeadlessUi headless;
    return Ui ? *Ui : headless;
}

std::recursive_mutex& TZpBaseArchiver::ProcessLock() {
    // Serialises the item loops of all archivers in the process; recursive, as a handler may start another loop.
    static std::recursive_mutex lock;
    return lock;
}

std::string TZpBaseArchiver::TempFolder() const {
    // A TempDir gets a trailing backslash so that callers can append a file name directly. The
    // system path is returned unchanged.
    return TempDir.empty() ? zp::platform::TempPath() : ZpIncludeTrailingBackslash(TempDir);
}

// Properties.

void TZpBaseArchiver::SetCompressionLevel(TZpCompressionLevel level) {
    // Level and mode are kept in step: setting either one recomputes the other, and then the
    // default method is reset.
    FCompressionLevel = level;
    FCompressionMode = ZpModeFromLevel(level);
    UpdateDefaultMethod();
}

void TZpBaseArchiver::SetCompressionMode(int mode) {
    // Any mode outside 0..9, negative ones included, raises before a field changes, so a failed
    // call leaves level and mode as they were.
    if (mode < 0 || mode > 9) throw EZpException(zp::err::CompressionModeRange, this);
    FCompressionMode = mode;
    FCompressionLevel = ZpLevelFromMode(mode);
    UpdateDefaultMethod();
}

// This is virtual and here only restores the same value FDefaultMethod is initialised with; both
// setters call it after every change.
void TZpBaseArchiver::UpdateDefaultMethod() { FDefaultMethod = 0xFFFF; }

std::string TZpBaseArchiver::CurrentVersion() const {
    // Written out rather than formatted: the text must not follow the locale's decimal separator.
    return "2.55 ";
}

void TZpBaseArchiver::SetSpanningMode(TZpSpanningMode mode) {
    // The refusal is a plain std::runtime_error, not an EZpException, so handlers that catch only
    // engine exceptions do not see it.
    if (FActive) throw std::runtime_error("Cannot set spanning mode on open archive");
    FSpanningMode = mode;
}

void TZpBaseArchiver::SetInMemory(bool value) {
    // While the archive is closed only the flag changes. While it is open, switching either way
    // closes and reopens the archive.
    if (value == FInMemory) return;
    if (!FActive) {
        FInMemory = value;
        return;
    }
    // Leaving memory: the memory bytes are written to FileName, then the archive is reopened from
    // that file in the mode OpenArchive() picks.
    if (!value) {
        if (ZpExtractFileName(FileName).empty()) throw EZpException(zp::err::BlankNameToFile, this);
        Commit();   // pending changes belong in what is written out
        // The count is cleared after the commit, so the update is over before the bytes are copied
        // out.
        FUpdateCount = 0;
        auto* memory = dynamic_cast<TZpMemoryStream*>(FVolumes->StreamOrNull());
        // An archive that never received an item gets its end record first, or the file could not be reopened.
        if (memory && memory->Size() == 0 && FDirectory) FDirectory->WriteCentralDir(false);
        std::unique_ptr<TZpStream> file = zp::platform::OpenFile(FileName, fmCreate);
        if (!file) throw EZpException(zp::err::CannotCreateFile, this, {FileName});
        // Only a memory stream's bytes are copied. If the current stream is anything else, the
        // file is created empty.
        if (memory) file->WriteBuffer(memory->Data().data(), memory->Data().size());
        // The file is closed before CloseArchive and OpenArchive, so the reopen finds it complete
        // and no longer held by this handle.
        file.reset();
        CloseArchive();
        FInMemory = false;
        OpenArchive();
    } else {
        // Entering memory: CloseArchive commits the file archive, and OpenArchive() with FInMemory
        // set picks fmCreate. The reopened archive is therefore a new, empty one in memory; the
        // file's items are not carried over.
        CloseArchive();
        FInMemory = true;
        OpenArchive();
    }
}

std::string TZpBaseArchiver::VolumeName(const std::string& fileName, int volumeNumber, bool checkExists) const {
    return FVolumes->Name(fileName, volumeNumber, checkExists);
}

std::string TZpBaseArchiver::CurrentVolumeName() const { return FVolumes->CurrentName(); }

// Opening and closing.

void TZpBaseArchiver::OpenArchive(uint16_t mode) {
    // The checks run in order: a blank name, then a missing file (waived when creating, spanning
    // or on a removable drive), then any non-create mode in memory. Each one raises before the
    // current archive is touched.
    if (!FInMemory && ZpExtractFileName(FileName).empty()) throw EZpException(zp::err::BlankNameOnOpenMode, this);
    if (!(mode == fmCreate || zp::platform::FileExists(FileName) || FSpanningMode == smSpanning ||
          ZpIsRemovableDrive(FileName)))
        throw EZpException(zp::err::ArchiveNotFound, this, {FileName});
    // An in-memory archive can only be created, never opened from existing bytes.
    if (mode != fmCreate && FInMemory) throw EZpException(zp::err::InMemoryCreateOnly, this);
    // The previous archive is closed, committing its changes, only after every check has passed,
    // so a rejected call leaves it open.
    CloseArchive();
    FOpenMode = mode;
    try {
        if (mode == fmCreate || FInMemory) {
            if (FInMemory) {
                // In memory: an unnamed memory stream is adopted, and VolumeInfo is left as it
                // was.
                FVolumes->Adopt(std::make_unique<TZpMemoryStream>(), std::string());
            } else {
                // A new file archive starts as the first volume and forgets any volumes written in
                // an earlier session.
                VolumeInfo.Reset();
                VolumeInfo.SetFirst(true);
                FVolumes->ForgetWritten();
                if (FSpanningMode != smNone) {
                    // When spanning, the volume set creates the first volume itself, numbered 0
                    // here; handlers see it as 1.
                    FVolumes->Create(0);
                } else {
                    std::unique_ptr<TZpStream> file = zp::platform::OpenFile(FileName, fmCreate);
                    if (!file) throw EZpException(zp::err::CannotCreateFile, this, {FileName});
                    FVolumes->Adopt(std::move(file), FileName);
                }
            }
            // For a new archive the directory manager is made only now, over whichever stream the
            // volume set holds after the branch above.
            FDirectory = std::make_unique<TZpDirManager>(FVolumes->StreamOrNull(), this, true, FVolumes.get());
        } else {
            // Opening an existing archive always resets the spanning mode to none. The volume set
            // then works out the archive's kind, told only whether the lowered extension contains
            // ".exe"; "Setup.EXE" counts.
            FSpanningMode = smNone;
            VolumeInfo.Reset();
            FVolumes->DetectKind(zp::internal::AsciiLower(ZpExtractFileExt(FileName)).find(".exe") != std::string::npos);
            // Without an end record, the directory is still read when AcceptDirectory is true,
            // which is its default. Only with AcceptDirectory false is the archive refused as
            // damaged.
            if (FDirectory->FoundEndRecord() || AcceptDirectory) {
                FDirectory->ReadCentralDir();
            } else {
                throw EZpException(zp::err::ArchiveDamaged, this);
            }
        }
    } catch (...) {
        // A failed open leaves nothing open: the file must not stay locked.
        FDirectory.reset();
        FVolumes->Close();
        throw;
    }
    // FActive is set only after success, so AfterOpen sees an open archive, and a throw above
    // leaves FActive false.
    FActive = true;
    if (AfterOpen) AfterOpen(this);
}

void TZpBaseArchiver::OpenArchive() {
    if (!FInMemory && ZpExtractFileName(FileName).empty()) throw EZpException(zp::err::BlankNameOnOpen, this);
    // A missing file, or any in-memory archive, is created anew.
    uint16_t mode = fmCreate;
    if (!FInMemory && zp::platform::FileExists(FileName)) {
        // Read-write with deny-write sharing when the file allows it, else read-only.
        bool writable = zp::platform::OpenFile(FileName, fmOpenReadWrite | fmShareDenyWrite) != nullptr;
        // The probe's stream is dropped at once; it only tests whether that open succeeds now. A
        // read-only open later makes BeginUpdate refuse changes.
        mode = writable ? (fmOpenReadWrite | fmShareDenyWrite) : (fmOpenRead | fmShareDenyNone);
    }
    OpenArchive(mode);
}

void TZpBaseArchiver::CloseArchive() {
    // On an archive that is not active, the commit is skipped and only the directory and the
    // streams are released, so repeated calls are harmless.
    if (FActive) {
        // A failed commit has left the archive as it was; closing goes on regardless.
        try {
            Commit();
        } catch (...) {
        }
        FUpdateCount = 0;
        TZpStream* stream = FVolumes->StreamOrNull();
        // A stream that is still empty after the commit has had nothing written. It gets an end
        // record, and a multi-volume archive being created is finished. Failures here are dropped
        // as well.
        if (stream && FDirectory && stream->Size() == 0) {
            try {
                FDirectory->WriteCentralDir(false);
                if (MultiVolume() && FOpenMode == fmCreate) FVolumes->Finish();
            } catch (...) {
            }
        }
        FActive = false;
    }
    // These are released whether or not the archive was active, so nothing stays held after a
    // failed or partial open.
    FDirectory.reset();
    FVolumes->Close();
}

int64_t TZpBaseArchiver::Size() const {
    if (!FActive || !FVolumes->StreamOrNull()) throw EZpException(zp::err::NotOpen, this);
    return FVolumes->StreamOrNull()->Size();
}

// A closed archive counts 0 items rather than raising, unlike Item, Size and ItemsInUse.
int TZpBaseArchiver::ItemCount() const { return FDirectory ? ItemsInUse().Count() : 0; }

const TDirItem& TZpBaseArchiver::Item(int index) const { return ItemsInUse()[index]; }

std::string TZpBaseArchiver::ArchiveComment() const { return FDirectory ? FDirectory->Comment() : std::string(); }

TZpDirArray& TZpBaseArchiver::ItemsInUse() {
    if (!FDirectory) throw EZpException(zp::err::NotOpen, this);
    // While an update runs, every reader and every search sees the new directory, so added,
    // deleted or refreshed items show before the commit.
    return FUpdateCount > 0 ? FDirectory->NewItems() : FDirectory->Items();
}

const TZpDirArray& TZpBaseArchiver::ItemsInUse() const {
    if (!FDirectory) throw EZpException(zp::err::NotOpen, this);
    return FUpdateCount > 0 ? FDirectory->NewItems() : FDirectory->Items();
}

// Search.

void TZpBaseArchiver::TagFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask) {
    // When closed, nothing is tagged and no error is raised here; ProcessTaggedFiles then raises
    // NotOpen.
    if (!FDirectory) return;
    // Earlier tags are cleared first, so only this search's matches are processed.
    ItemsInUse().ClearTags();
    TZpArchiveItem item;
    for (bool found = FindFirst(fileMask, item, exclusionMask, searchAttr); found; found = FindNext(item))
        ItemsInUse().ItemRef(item.ItemIndex).Tag = true;
}

bool TZpBaseArchiver::FindFirst(const std::string& fileMask, TZpArchiveItem& item, const std::string& exclusionMask,
                                int16_t searchAttr) {
    // The drive prefix, such as "C:", is cut off and the rest is passed through Slashed. The
    // stored mask is capped at 260 characters.
    std::string mask = zp::internal::Slashed(fileMask.substr(ZpExtractFileDrive(fileMask).size()));
    item.Mask = mask.substr(0, 260);
    item.ExclusionMask = exclusionMask;
    item.UseMaskLists = false;
    item.HasWildcards = item.Mask.find_first_of("*?") != std::string::npos;
    item.SearchAttr = static_cast<uint16_t>(searchAttr);
    // The search begins at item 0. FindNext steps ItemIndex past the last match before resuming.
    item.ItemIndex = 0;
    return SearchStep(item);
}

bool TZpBaseArchiver::FindNext(TZpArchiveItem& item) {
    ++item.ItemIndex;
    return SearchStep(item);
}

// Scans from ItemIndex to the end and fills item from the first match. When nothing matches,
// ItemIndex is set to ItemCount, so any further FindNext also returns false.
bool TZpBaseArchiver::SearchStep(TZpArchiveItem& item) {
    for (int i = std::max(0, item.ItemIndex); i < ItemCount(); ++i) {
        const TDirItem& it = ItemsInUse()[i];
        std::string name = it.Name;
        // A trailing separator is dropped, so a folder item matches like a file: "docs/" compares
        // as "docs".
        if (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
        std::string backslashed = Backslashed(name);
        // Without Options.Recurse, an item must lie in the mask's folder. For example, "sub\*.txt"
        // takes "sub\a.txt" but neither "sub\deep\a.txt" nor "a.txt".
        if (!Options.Recurse && FolderPart(backslashed) != FolderPart(Backslashed(item.Mask))) continue;
        bool match;
        if (!item.UseMaskLists) {
            // The mask is tried against the whole stored name and against its file name alone. An
            // empty mask matches nothing.
            match = !item.Mask.empty() && (ZpCompareMask(name, item.Mask, true) ||
                                            ZpCompareMask(ZpExtractFileName(backslashed), item.Mask, true));
        } else {
            // With mask lists, an item must match some file mask and no exclusion mask, both
            // compared against the backslashed name.
            match = zp::internal::MatchesAny(FFileMasks, backslashed) &&
                    !zp::internal::MatchesAny(FExclusionMasks, backslashed);
        }
        if (!match) continue;
        // An item is skipped when it carries a hidden, system, volume-label or directory bit that
        // searchAttr does not allow. Its other bits never exclude it.
        if ((it.Header.ExternalAttributes & SearchedAttributes & ~item.SearchAttr) != 0) continue;
        item.ItemIndex = i;
        item.FileName = ZpExtractFileName(backslashed);
        item.StoragePath = FolderPart(backslashed);
        item.CompressedSize = static_cast<int64_t>(it.CompressedSize());
        item.UncompressedSize = static_cast<int64_t>(it.UncompressedSize());
        // The rate is the percent saved: 40 compressed bytes of 100 give 60. An empty item counts
        // as 100, and an item that grew is clamped to 0.
        item.CompressionRate = item.UncompressedSize != 0
                                   ? (1.0 - double(item.CompressedSize) / double(item.UncompressedSize)) * 100.0
                                   : 100.0;
        if (item.CompressionRate < 0) item.CompressionRate = 0;
        // Bit 0 of the zip general-purpose flags marks an encrypted item.
        item.Encrypted = (it.Header.Flags & 1) != 0;
        item.LastModFileTime = it.Header.Time;
        item.LastModFileDate = it.Header.Date;
        item.CRC = it.Header.Crc;
        item.ExternalFileAttributes = it.Header.ExternalAttributes;
        item.Comment = it.Comment;
        return true;
    }
    item.ItemIndex = ItemCount();
    return false;
}

// The item loop.

void TZpBaseArchiver::ExtractFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask) {
    // Extraction and testing read only the committed directory, so both are refused while an
    // update runs.
    if (!FActive) throw EZpException(zp::err::NotOpen, this);
    if (FUpdateCount > 0) throw EZpException(zp::err::UpdateNotEnded, this);
    TagFiles(fileMask, searchAttr, exclusionMask);
    ProcessTaggedFiles(poExtract);
}

void TZpBaseArchiver::ProcessTaggedFiles(TZpProcessOperation operation) {
    // The lock is held for the whole loop, so a loop in another thread waits. Handlers called from
    // here on the same thread may start nested loops.
    std::lock_guard<std::recursive_mutex> hold(ProcessLock());
    if (!FDirectory) throw EZpException(zp::err::NotOpen, this);
    // Deleting and refreshing change the new directory: only an update accepts them.
    if (operation == poDelete) CheckUpdating(zp::err::DeleteNotUpdating);
    if (operation == poUpdate) CheckUpdating(zp::err::UpdateNotUpdating);
    TZpDirArray& items = ItemsInUse();
    FRun.FilesProcessed = 0;
    FRun.FilesTotal = 0;
    // FilesTotal counts the tagged items once, up front, for ReportProgress's overall fraction.
    for (int i = 0; i < items.Count(); ++i) FRun.FilesTotal += items[i].Tag ? 1 : 0;
    FRun.Cancelled = false;
    FRun.ProgressEnabled = true;
    FRun.Operation = operation;
    // This aliases FRun.Cancelled, so a cancel set through ReportProgress inside a part also ends
    // this loop.
    bool& cancelled = FRun.Cancelled;
    // Only extraction and testing report progress; updates and deletes run without it.
    bool progress = operation == poExtract || operation == poTest;
    TZpAction action = fxaIgnore;
    if (progress) DoOnOverallProgress(operation, ppStart, 0, cancelled);
    if (!cancelled) {
        // The index is advanced by hand, because a delete shifts the later items down into the
        // current slot.
        for (int index = 0; index < items.Count();) {
            if (!items[index].Tag) {
                ++index;
                continue;
            }
            // An update leaves the item's Operation field as it is; every other operation records
            // itself on the item.
            if (operation != poUpdate) items.ItemRef(index).Operation = static_cast<uint8_t>(operation);
            action = fxaIgnore;
            bool removed = false;
            // Retry loop: each pass re-reads the name and starts the item over. Only fxaRetry from
            // the failure dispatcher repeats it.
            for (;;) {
                std::string storedName = items[index].Name;
                std::string name = Backslashed(storedName);
                try {
                    bool confirm = true;
                    DoOnConfirmProcessFile(name, operation, confirm);
                    // A refused item is skipped without being counted and without a failure.
                    if (!confirm) break;
                    // BaseDir is read for each item, so a handler that changes it affects the
                    // items after it.
                    std::string baseDir = ZpIncludeTrailingBackslash(BaseDir.empty() ? zp::platform::CurrentDir() : BaseDir);
                    if (progress) {
                        DoOnFileProgress(storedName, operation, 0, ppStart, cancelled);
                        if (cancelled) break;
                    }
                    FRun.PasswordSkipped = false;   // a folder item never asks: no answer of an earlier item may count
                    switch (operation) {
                    case poExtract: ExtractTaggedFile(index, name, baseDir); break;
                    case poTest: TZpItemDecoder(*this).Test(index); break;
                    case poUpdate: TZpChangeSet(*this).Refresh(index, baseDir); break;
                    case poDelete:
                        items.Delete(index);
                        removed = true;
                        break;
                    default: throw EZpNotSupported("This item operation");
                    }
                    if (progress) {
                        // The handler's answer is ORed in, so it cannot clear a cancel set while
                        // the item ran.
                        bool cancel = cancelled;
                        DoOnFileProgress(storedName, operation, 100, ppEnd, cancel);
                        cancelled = cancelled || cancel;
                    }
                    // A skipped password leaves the item unwritten: it is not done.
                    if (!cancelled && !FRun.PasswordSkipped) ++FRun.FilesProcessed;
                    break;
                } catch (const EZpException& e) {
                    // The action is reset before asking, so a handler that sets nothing means
                    // ignore.
                    action = fxaIgnore;
                    DoOnProcessFileFailure(name, operation, e.NativeCode(), e.MessageIndex(), e.what(), action);
                    if (action != fxaRetry) break;
                }
            }
            // Abort or cancel stops the remaining items; ignore moves on to the next item.
            if (action == fxaAbort || cancelled) break;
            if (!removed) ++index;   // else the next item has moved to this index
        }
    }
    if (progress) {
        bool cancel = cancelled;
        DoOnOverallProgress(operation, ppEnd, 100, cancel);
        cancelled = cancelled || cancel;
    }
    // Pending changes are dropped with the update.
    if ((cancelled || action == fxaAbort) && FUpdateCount > 0) DropUpdate();
}

void TZpBaseArchiver::ExtractTaggedFile(int index, const std::string& fileName, const std::string& baseDir) {
    TZpTargetWriter(*this).Extract(index, fileName, baseDir);
}

void TZpBaseArchiver::DecompressItem(int index, TZpStream& outStream) { TZpItemDecoder(*this).Decode(index, outStream); }

void TZpBaseArchiver::ReportProgress(const std::string& name, double done, double total, bool& cancelled) {
    // For example, on the third of 4 tagged files with 2 done and half of it decoded, the file
    // shows 50 and the overall progress shows (0.5 + 2) / 4 * 100 = 62.5. A zero total reports
    // nothing.
    if (!FRun.ProgressEnabled || total <= 0) return;
    double part = done / total;
    DoOnFileProgress(name, FRun.Operation, part * 100.0, ppProcess, cancelled);
    if (!cancelled && FRun.FilesTotal > 0)
        DoOnOverallProgress(FRun.Operation, ppProcess, (part + FRun.FilesProcessed) / FRun.FilesTotal * 100.0, cancelled);
}

// Updates: BeginUpdate copies the directory into the new directory; the item operations change
// only that copy, and the outermost EndUpdate commits it. Outside an explicit update each
// operation is an update of its own.

void TZpBaseArchiver::CheckUpdating(const zp::TZpError& error) const {
    if (FUpdateCount <= 0) throw EZpException(error, this);
}

// Only the outermost call checks and copies the directory; nested calls only count.
void TZpBaseArchiver::BeginUpdate() {
    if (!FActive || !FDirectory || !FVolumes->StreamOrNull()) throw EZpException(zp::err::NotOpen, this);
    if (FUpdateCount == 0) {
        // A file archive opened read-only, or one whose file carries the read-only attribute,
        // refuses changes. Created and in-memory archives never do.
        bool readOnly = !FInMemory && FOpenMode != fmCreate &&
                        ((FOpenMode & 3) == fmOpenRead || (zp::platform::FileAttributes(FileName) & faReadOnly) != 0);
        if (readOnly) throw EZpException(zp::err::ReadOnlyArchive, this);
        // Volumes are written once, in order: only a multi-volume archive being created takes items.
        if (MultiVolume() && (FOpenMode != fmCreate || FDirectory->Items().Count() > 0 || VolumeInfo.VolumeNumber > 0))
            throw EZpException(zp::err::SpannedModification, this);
        // The new directory starts as a full copy with every item's Modified and Tag cleared, so
        // the operations mark only what they change.
        FDirectory->NewItems().Assign(FDirectory->Items());
        for (int i = 0; i < FDirectory->NewItems().Count(); ++i) {
            TDirItem& item = FDirectory->NewItems().ItemRef(i);
            item.Modified = false;
            item.Tag = false;
        }
    }
    ++FUpdateCount;
}

void TZpBaseArchiver::EndUpdate() {
    // A cancelled or aborted item loop has already dropped the update and what it held.
    if (FUpdateCount <= 0) return;
    if (FUpdateCount > 1) {
        --FUpdateCount;
        return;
    }
    Commit();
}

void TZpBaseArchiver::Commit() { TZpCommitWriter(*this).Run(); }

void TZpBaseArchiver::DropUpdate() {
    // Throws away the new directory's changes by copying the committed items over it, and ends
    // every nesting level at once.
    FUpdateCount = 0;
    if (FDirectory) FDirectory->NewItems().Assign(FDirectory->Items());
}

// Wraps the step in an update of its own only when none is running. On failure only that own
// update is dropped; a caller's outer update is left for the caller to end.
void TZpBaseArchiver::AsUpdate(const std::function<void()>& step) {
    bool own = FUpdateCount == 0;
    if (own) BeginUpdate();
    try {
        step();
    } catch (...) {
        if (own) DropUpdate();
        throw;
    }
    if (own) EndUpdate();
}

void TZpBaseArchiver::AddFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask) {
    if (!FActive) throw EZpException(zp::err::NotOpen, this);
    // With no update running, the added files are committed before AddFiles returns.
    AsUpdate([&] { TZpChangeSet(*this).AddFiles(fileMask, searchAttr, exclusionMask); });
}

void TZpBaseArchiver::AddFromStream(const std::string& storedName, std::shared_ptr<TZpStream> source) {
    if (!FActive) throw EZpException(zp::err::NotOpen, this);
    if (!source) throw EZpException(zp::err::MissingStream, this);
    AsUpdate([&] { TZpChangeSet(*this).AddFromStream(storedName, std::move(source)); });
}

void TZpBaseArchiver::UpdateFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask) {
    if (!FActive) throw EZpException(zp::err::NotOpen, this);
    AsUpdate([&] {
        // Tagging runs inside the update, so the search and the loop both work on the new
        // directory.
        TagFiles(fileMask, searchAttr, exclusionMask);
        ProcessTaggedFiles(poUpdate);
    });
}

void TZpBaseArchiver::DeleteFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask) {
    if (!FActive) throw EZpException(zp::err::NotOpen, this);
    AsUpdate([&] {
        TagFiles(fileMask, searchAttr, exclusionMask);
        ProcessTaggedFiles(poDelete);
    });
}

void TZpBaseArchiver::TestFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask) {
    if (!FActive) throw EZpException(zp::err::NotOpen, this);
    if (FUpdateCount > 0) throw EZpException(zp::err::UpdateNotEnded, this);
    TagFiles(fileMask, searchAttr, exclusionMask);
    ProcessTaggedFiles(poTest);
}

void TZpBaseArchiver::UpdateItem(int index, const std::string& sourceFile) {
    // A closed archive counts 0 items, so any index then fails this range check before the update
    // check.
    if (index < 0 || index >= ItemCount()) throw EZpException(zp::err::UpdateIndex, this);
    CheckUpdating(zp::err::UpdateNotUpdating);
    TZpChangeSet(*this).UpdateItem(index, sourceFile);
}

void TZpBaseArchiver::DeleteItem(int index) {
    if (index < 0 || index >= ItemCount()) throw EZpException(zp::err::DeleteIndex, this);
    CheckUpdating(zp::err::DeleteNotUpdating);
    // This works on the new directory directly; the items after index shift down by one.
    FDirectory->NewItems().Delete(index);
}

// Dispatchers: the handler when one is assigned, else the default answer or dialog.

void TZpBaseArchiver::DoOnOverallProgress(TZpProcessOperation operation, TZpProgressPhase phase, double progress,
                                          bool& cancel) {
    // With no handler the loop is never cancelled from here.
    if (OnOverallProgress) OnOverallProgress(this, progress, operation, phase, cancel);
    else cancel = false;
}

void TZpBaseArchiver::DoOnFileProgress(const std::string& fileName, TZpProcessOperation operation, double progress,
                                       TZpProgressPhase phase, bool& cancel) {
    if (!OnFileProgress) {
        cancel = false;
        return;
    }
    // Handlers get the backslashed name, while the parts pass stored names.
    OnFileProgress(this, Backslashed(fileName), progress, operation, phase, cancel);
}

void TZpBaseArchiver::DoOnConfirmOverwrite(const std::string& sourceFileName, std::string& destFileName, bool& confirm) {
    if (OnConfirmOverwrite) {
        OnConfirmOverwrite(this, sourceFileName, destFileName, confirm);
        return;
    }
    // The default dialog can set Options.OverwriteMode for the rest of the run: yes-to-all sets
    // omAlways, no-to-all sets omNever. Any other answer refuses this file only.
    switch (UiOrDefault().AskOverwrite(FormatText("Overwrite file \"%s\" with \"%s\"", {destFileName, sourceFileName}))) {
    case TZpUi::oaYes: confirm = true; break;
    case TZpUi::oaYesToAll: confirm = true; Options.OverwriteMode = omAlways; break;
    case TZpUi::oaNoToAll: confirm = false; Options.OverwriteMode = omNever; break;
    default: confirm = false; break;
    }
}

void TZpBaseArchiver::DoOnConfirmProcessFile(const std::string& fileName, TZpProcessOperation operation, bool& confirm) {
    // confirm starts true, so a handler that leaves it alone lets the item through.
    confirm = true;
    if (OnConfirmProcessFile) OnConfirmProcessFile(this, fileName, operation, confirm);
}

void TZpBaseArchiver::DoOnPassword(const std::string& fileName, std::string& newPassword, bool& skipFile) {
    if (OnPassword) {
        OnPassword(this, fileName, newPassword, skipFile);
        return;
    }
    // The dialog edits a copy. The password changes only when the dialog is accepted; otherwise
    // the file is marked skipped.
    std::string answer = newPassword;
    if (UiOrDefault().AskPassword(FormatText("Password for \"%s\"", {fileName}), "Enter password: ", answer))
        newPassword = answer;
    else
        skipFile = true;
}

void TZpBaseArchiver::DoOnProcessFileFailure(const std::string& fileName, TZpProcessOperation operation, int nativeError,
                                             int errorCode, const std::string& errorMessage, TZpAction& action) {
    if (OnProcessFileFailure) {
        // The action is preset to ignore, so a handler that leaves it alone lets the loop go on.
        action = fxaIgnore;
        OnProcessFileFailure(this, fileName, operation, nativeError, errorCode, errorMessage, action);
        return;
    }
    // Without a handler, retry and ignore are passed through, and any other answer aborts the
    // loop.
    switch (UiOrDefault().AskFailure(FormatText("%s. File processing error, possibly disk is full", {errorMessage}))) {
    case TZpUi::faRetry: action = fxaRetry; break;
    case TZpUi::faIgnore: action = fxaIgnore; break;
    default: action = fxaAbort; break;
    }
}

// Handlers see volume numbers counted from 1.

void TZpBaseArchiver::DoOnRequestBlankVolume(int volumeNumber, std::string& volumeFileName, bool& cancel) {
    // A negative number is clamped to 0 before the +1, so handlers see at least 1, while the
    // volume set's dialogs get the 0-based number.
    if (volumeNumber < 0) volumeNumber = 0;
    if (OnRequestBlankVolume) OnRequestBlankVolume(this, volumeNumber + 1, volumeFileName, cancel);
    else FVolumes->AskBlankVolume(volumeNumber, volumeFileName, cancel);
}

void TZpBaseArchiver::DoOnRequestFirstVolume(std::string& volumeFileName, bool& cancel) {
    if (OnRequestFirstVolume) OnRequestFirstVolume(this, volumeFileName, cancel);
    else FVolumes->AskFirstVolume(volumeFileName, cancel);
}

void TZpBaseArchiver::DoOnRequestLastVolume(std::string& volumeFileName, bool& cancel) {
    if (OnRequestLastVolume) OnRequestLastVolume(this, volumeFileName, cancel);
    else FVolumes->AskLastVolume(volumeFileName, cancel);
}

void TZpBaseArchiver::DoOnRequestMiddleVolume(int volumeNumber, std::string& volumeFileName, bool& cancel) {
    if (OnRequestMiddleVolume) OnRequestMiddleVolume(this, volumeNumber + 1, volumeFileName, cancel);
    else FVolumes->AskMiddleVolume(volumeNumber, volumeFileName, cancel);
}

void TZpBaseArchiver::DoOnDiskFull(int volumeNumber, const std::string& volumeFileName, bool& cancel) {
    if (OnDiskFull) OnDiskFull(this, volumeNumber + 1, volumeFileName, cancel);
    else FVolumes->AskDiskFull(volumeNumber, volumeFileName, cancel);
}

void TZpBaseArchiver::DoOnStoreFile(std::string& fileName, uint32_t& fileAttr, std::string& comment) {
    // Without a handler the name keeps its stored form. A handler sees and edits the backslashed
    // form, and its result goes back through Slashed.
    if (!OnStoreFile) return;
    fileName = Backslashed(fileName);
    OnStoreFile(this, fileName, fileAttr, comment);
    fileName = zp::internal::Slashed(fileName);
}

void TZpBaseArchiver::DoOnExtractFile(std::string& fileName, uint32_t& fileAttr, const std::string& comment) {
    // Unlike DoOnStoreFile, the name is backslashed even when no handler is assigned, so the
    // caller always gets that form.
    fileName = Backslashed(fileName);
    if (OnExtractFile) OnExtractFile(this, fileName, fileAttr, comment);
}

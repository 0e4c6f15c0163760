// updater/zip/ZpVolumeSet.cpp -- volume names, the volume step, reads and writes across volumes, kind detection
//
// An archive is one file (smNone), split into files of one folder (smSplitting: name.z01,
// name.z02 ... name.zip, or name_001.zip ... with AdvancedNaming), or spanned over removable
// disks under one name (smSpanning). Opening probes the file that holds the end record and
// settles the kind from its disk number and from which volume names exist beside it. A new
// multi-volume archive is written volume after volume, each one asked for as a blank volume
// and given the archive's name when it turns out to be the last.
#include "ZpVolumeSet.h"

#include "ZpBaseArchiver.h"
#include "ZpException.h"
#include "ZpInternal.h"
#include "ZpPath.h"
#include "ZpPlatform.h"
#include "ZpUi.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// A handler that never cancels and never names an existing volume would keep the step asking forever.
constexpr int MaxVolumeRequests = 100;

// Formats one int into a 32-byte buffer, cut to fit. For example, Number("%.3u", 2) gives "002"
// and Number("%.2d", 10) gives "10".
std::string Number(const char* format, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Restores AcceptDirectory however the probe ends.
class TAcceptDirectoryOff {
public:
    // Saves the flag's value and then clears it. The destructor writes the saved value back, so an
    // exception thrown during the probe still restores it.
    explicit TAcceptDirectoryOff(bool& flag) : FFlag(flag), FSaved(flag) { FFlag = false; }
    ~TAcceptDirectoryOff() { FFlag = FSaved; }
    // Copying is deleted so that exactly one object restores the flag.
    TAcceptDirectoryOff(const TAcceptDirectoryOff&) = delete;
    TAcceptDirectoryOff& operator=(const TAcceptDirectoryOff&) = delete;

private:
    bool& FFlag;
    bool FSaved;
};

} // namespace

TZpVolumeSet::TZpVolumeSet(TZpBaseArchiver& archiver) : FArchiver(archiver) {}

TZpVolumeSet::~TZpVolumeSet() = default;

// Throws NotOpen when no volume is open, so callers never dereference a null stream.
TZpStream& TZpVolumeSet::Stream() {
    if (!FStream) throw EZpException(zp::err::NotOpen, &FArchiver);
    return *FStream;
}

// The previous stream is released when the new one replaces it. The stream may be null, as Finish
// and Discard pass OpenFile's result unchecked, and the name is recorded all the same.
void TZpVolumeSet::Adopt(std::unique_ptr<TZpStream> stream, const std::string& name) {
    FStream = std::move(stream);
    FCurrentName = name;
}

void TZpVolumeSet::Close() {
    FStream.reset();
    FCurrentName.clear();
}

// A created archive reopens read-write with deny-write, so a volume written earlier keeps its
// contents. Every other open mode passes through unchanged.
uint16_t TZpVolumeSet::ReopenMode() const {
    return FArchiver.FOpenMode == fmCreate ? static_cast<uint16_t>(fmOpenReadWrite | fmShareDenyWrite) : FArchiver.FOpenMode;
}

// Any one of three tests is enough: a directory with a nonzero base offset, an SFX stub that is
// set, or a lowercased extension containing ".exe".
bool TZpVolumeSet::IsSelfExtracting(const std::string& fileName) const {
    return (FArchiver.FDirectory && FArchiver.FDirectory->BaseOffset() != 0) || !FArchiver.SFXStub.empty() ||
           zp::internal::AsciiLower(ZpExtractFileExt(fileName)).find(".exe") != std::string::npos;
}

// Example for C:\d\arc.zip when splitting: volume 0 gives C:\d\arc.Z01 (arc.F01 when
// FDefaultMethod is above 251), or arc_001.zip with AdvancedNaming. Volume -1 gives arc.ZIP only
// for a stub; otherwise fileName comes back unchanged.
std::string TZpVolumeSet::Name(const std::string& fileName, int volumeNumber, bool checkExists) const {
    std::string folder = ZpExtractFilePath(fileName);
    std::string ext = ZpExtractFileExt(fileName);
    std::string name = ZpExtractFileName(fileName);
    // The base is the name without its extension, or the whole name when there is no extension.
    std::string base = name.substr(0, name.size() - ext.size());
    bool sfx = IsSelfExtracting(fileName);
    const TZpSpanningMode mode = FArchiver.FSpanningMode;
    const bool advancedNaming = FArchiver.SpanningOptions.AdvancedNaming;
    // Spanned disks differ only in the naming scheme, and a self-extractor keeps ".exe" on every
    // disk.
    if (volumeNumber >= 0 && mode == smSpanning) {
        std::string e = sfx ? ".exe" : ext;
        std::string advanced = folder + base + "_" + Number("%.3u", volumeNumber + 1) + e;
        std::string plain = folder + base + e;
        std::string first = advancedNaming ? advanced : plain;
        std::string other = advancedNaming ? plain : advanced;
        // The other scheme is used only when checkExists is set, the preferred name is missing and
        // the other name exists.
        if (checkExists && !zp::platform::FileExists(first) && zp::platform::FileExists(other)) return other;
        return first;
    }
    if (volumeNumber >= 0 && mode == smSplitting) {
        // In a split self-extractor, the stub itself is volume 0.
        if (volumeNumber == 0 && sfx) return folder + base + ".exe";
        if (advancedNaming) return folder + base + "_" + Number("%.3u", volumeNumber + 1) + ext;
        return folder + base + (FArchiver.FDefaultMethod <= 251 ? ".Z" : ".F") + Number("%.2d", volumeNumber + 1);
    }
    // The last volume of a split self-extractor is name.ZIP, which sits beside the stub.
    if (volumeNumber < 0 && sfx && mode == smSplitting)
        return folder + base + (FArchiver.FDefaultMethod > 251 ? ".ZP" : ".ZIP");
    return fileName;
}

// Last is tested first, so a one-volume archive whose last number is 0 makes volume 0 the last.
// Otherwise 0 is first and any other number is custom.
void TZpVolumeSet::MakeCurrent(int volumeNumber) {
    TZpVolumeNumberInfo wanted = FArchiver.VolumeInfo;
    wanted.VolumeNumber = volumeNumber;
    if (volumeNumber == wanted.LastVolumeNumber) wanted.Kind = TZpVolumeNumberInfo::vkLast;
    else if (volumeNumber == 0) wanted.Kind = TZpVolumeNumberInfo::vkFirst;
    else wanted.Kind = TZpVolumeNumberInfo::vkCustom;
    MakeCurrent(wanted);
}

void TZpVolumeSet::MakeCurrent(const TZpVolumeNumberInfo& wanted) {
    TZpVolumeNumberInfo& current = FArchiver.VolumeInfo;
    // A single-file archive opens its file once and never asks for a volume. Only the number and
    // kind change.
    if (FArchiver.FSpanningMode == smNone) {
        if (!FStream) {
            FStream = zp::platform::OpenFile(FArchiver.FileName, ReopenMode());
            if (!FStream) throw EZpException(zp::err::OpenAborted, &FArchiver);
            FCurrentName = FArchiver.FileName;
        }
        current.VolumeNumber = wanted.VolumeNumber;
        current.Kind = wanted.Kind;
        return;
    }
    // The wanted volume is already open, so no event is raised; a wanted number of -1 is always
    // requested again.
    if (FStream && wanted.VolumeNumber >= 0 && wanted.VolumeNumber == current.VolumeNumber) return;
    // Each pass raises the event for the wanted kind. The loop ends on cancel, on a usable file or
    // after 100 requests, and the last two failure cases throw OpenAborted.
    for (int attempt = 0; attempt < MaxVolumeRequests; ++attempt) {
        std::string name = FArchiver.FileName;
        bool cancel = false;
        if (wanted.IsLast()) FArchiver.DoOnRequestLastVolume(name, cancel);
        else if (wanted.IsFirst()) FArchiver.DoOnRequestFirstVolume(name, cancel);
        else FArchiver.DoOnRequestMiddleVolume(wanted.VolumeNumber, name, cancel);
        if (cancel) break;
        // With an empty name, a spanned archive asks again. Otherwise the method returns and
        // leaves the stream and VolumeInfo unchanged.
        if (name.empty()) {
            if (FArchiver.FSpanningMode == smSpanning) continue;
            return;
        }
        if (!zp::platform::FileExists(name)) continue;
        // Volumes written earlier are read: opening one with the create mode would empty it.
        std::unique_ptr<TZpStream> stream = zp::platform::OpenFile(name, ReopenMode());
        if (!stream) continue;
        Adopt(std::move(stream), name);
        current.VolumeNumber = wanted.VolumeNumber;
        current.Kind = wanted.Kind;
        return;
    }
    throw EZpException(zp::err::OpenAborted, &FArchiver);
}

// Reads until count bytes arrive, continuing at the start of each next volume. For example, with
// count 100 and 40 bytes left in volume 2 of 4, it reads 40, opens volume 3 and reads 60. It
// returns a short count at the last volume, at an unknown volume (-1), or when the archive is a
// single file.
size_t TZpVolumeSet::Read(void* buffer, size_t count) {
    auto* p = static_cast<uint8_t*>(buffer);
    const TZpVolumeNumberInfo& current = FArchiver.VolumeInfo;
    size_t total = 0;
    while (total < count) {
        size_t n = Stream().ReadChecked(p + total, count - total);
        total += n;
        if (total == count || FArchiver.FSpanningMode == smNone) break;
        // The volume ended: go on at the start of the next one.
        if (current.VolumeNumber < 0 || current.VolumeNumber >= current.LastVolumeNumber) break;
        MakeCurrent(current.VolumeNumber + 1);
        Stream().Seek(0);
    }
    return total;
}

// The volume being closed is flushed only when spanned, so its data reaches the removable disk
// before another disk is asked for.
void TZpVolumeSet::Create(int volumeNumber) {
    if (FStream) {
        if (FArchiver.FSpanningMode == smSpanning) FStream->Flush();
        FStream.reset();
    }
    TZpVolumeNumberInfo volume = FArchiver.VolumeInfo;
    volume.SetNumber(volumeNumber);
    if (volumeNumber == 0) volume.SetFirst(true);
    int64_t limit = FArchiver.SpanningOptions.VolumeSizeFor(volume);
    for (int attempt = 0; attempt < MaxVolumeRequests; ++attempt) {
        std::string name = FArchiver.FileName;
        bool cancel = false;
        FArchiver.DoOnRequestBlankVolume(volumeNumber, name, cancel);
        if (cancel || name.empty()) break;
        int64_t free = zp::platform::DiskFree(ZpExtractFilePath(ZpExpandFileName(name)));
        // Unknown free space (negative) counts as enough. Otherwise the disk needs more than 65536
        // bytes and, when there is a limit, at least the limit. For example, limit 1457664 with
        // 1000000 free raises DoOnDiskFull.
        bool fits = free < 0 || (free > 65536 && (limit < 0 || free >= limit));
        if (!fits) {
            // The cancel flag is cleared so the disk-full handler starts from "go on" and its
            // answer alone decides.
            cancel = false;
            FArchiver.DoOnDiskFull(volumeNumber, name, cancel);
            if (cancel) break;
            continue;
        }
        // fmCreate empties any file already under this name.
        std::unique_ptr<TZpStream> stream = zp::platform::OpenFile(name, fmCreate);
        if (!stream) throw EZpException(zp::err::CannotCreateFile, &FArchiver, {name});
        Adopt(std::move(stream), name);
        FArchiver.VolumeInfo.VolumeNumber = volume.VolumeNumber;
        FArchiver.VolumeInfo.Kind = volume.Kind;
        // The name is recorded so Finish can rename the last volume and Discard can remove the
        // later ones.
        FWrittenVolumes.push_back(name);
        // Only a removable disk is labelled: a fixed disk's own label is the user's. A disk without
        // its label is still a volume, so a failure to label it is no reason to stop.
        std::string drive = ZpExtractFileDrive(ZpExpandFileName(name));
        if (FArchiver.FSpanningMode == smSpanning && ZpIsRemovableDrive(drive))
            zp::platform::LabelVolume(drive, "pkback# " + Number("%.3d", volumeNumber + 1));
        return;
    }
    throw EZpException(zp::err::OpenAborted, &FArchiver);
}

// With no limit (negative), this is the free space, or INT64_MAX when that is unknown. Otherwise
// it is the limit minus the current size, capped by free space. For example, limit 1000, size 700
// and 200 free give 200.
int64_t TZpVolumeSet::Room() {
    int64_t free = zp::platform::DiskFree(ZpExtractFilePath(ZpExpandFileName(FCurrentName)));
    int64_t limit = FArchiver.SpanningOptions.VolumeSizeFor(FArchiver.VolumeInfo);
    if (limit < 0) return free < 0 ? INT64_MAX : free;
    int64_t room = limit - Stream().Size();
    return free < 0 ? room : std::min(room, free);
}

// Keeps a block of count bytes within one volume. If it does not fit the current one, a new volume
// is started before any of it is written.
void TZpVolumeSet::KeepTogether(size_t count) {
    if (!FArchiver.MultiVolume() || Room() >= static_cast<int64_t>(count)) return;
    Create(FArchiver.VolumeInfo.VolumeNumber + 1);
    // Not even a fresh volume takes it: asking for more would never end.
    if (Room() < static_cast<int64_t>(count)) throw EZpException(zp::err::WriteFailed, &FArchiver);
}

// Fills each volume up to Room and then asks for the next. For example, with room 300 and count
// 1000, it writes 300 bytes, creates a volume and writes on.
void TZpVolumeSet::Write(const void* buffer, size_t count) {
    if (!FArchiver.MultiVolume()) {
        Stream().WriteBuffer(buffer, count);
        return;
    }
    const auto* p = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        int64_t room = Room();
        if (room <= 0) {
            // An empty volume with no room would get no better by asking again, so this throws
            // instead of looping.
            if (Stream().Size() == 0) throw EZpException(zp::err::WriteFailed, &FArchiver);
            Create(FArchiver.VolumeInfo.VolumeNumber + 1);
            continue;
        }
        size_t n = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(count)));
        Stream().WriteBuffer(p, n);
        p += n;
        count -= n;
    }
}

void TZpVolumeSet::Finish() {
    // The volume that holds the end record carries the archive's name: on the same disk when spanned.
    const std::string& fileName = FArchiver.FileName;
    std::string target = FArchiver.FSpanningMode == smSpanning
                             ? ZpExtractFilePath(FCurrentName) + ZpExtractFileName(fileName)
                             : fileName;
    // The current volume becomes the last one whatever its name, so readers stop their
    // cross-volume reads there.
    FArchiver.VolumeInfo.LastVolumeNumber = FArchiver.VolumeInfo.VolumeNumber;
    FArchiver.VolumeInfo.Kind = TZpVolumeNumberInfo::vkLast;
    if (FArchiver.Options.FlushBuffers) Stream().Flush();
    // A volume already under the archive's name stays open as it is.
    if (FCurrentName == target) return;
    // The stream is released before the move and reopened afterwards under whichever name the file
    // now has.
    FStream.reset();
    bool moved = zp::platform::MoveReplacing(FCurrentName, target);
    std::string name = moved ? target : FCurrentName;
    // The list keeps the real file name, so Discard removes or recreates the right file.
    if (moved && !FWrittenVolumes.empty()) FWrittenVolumes.back() = target;
    Adopt(zp::platform::OpenFile(name, fmOpenReadWrite | fmShareDenyWrite), name);
    // The file was reopened under its old name first, so the archive stays open even though this
    // throws.
    if (!moved) throw EZpException(zp::err::OutputLocked, &FArchiver, {target});
    // Adopt accepts a null stream, so a failed reopen is caught here.
    if (!FStream) throw EZpException(zp::err::CannotOpenSource, &FArchiver, {target});
}

void TZpVolumeSet::Discard() {
    // Back to the empty first volume of a new archive: the volumes written since go.
    FStream.reset();
    if (FWrittenVolumes.empty()) return;
    std::string first = FWrittenVolumes.front();
    // Entries from index 1 on are deleted. The first volume is kept and recreated empty by
    // fmCreate below.
    for (size_t i = 1; i < FWrittenVolumes.size(); ++i) zp::platform::RemoveFile(FWrittenVolumes[i]);
    FWrittenVolumes.assign(1, first);
    Adopt(zp::platform::OpenFile(first, fmCreate), first);
    // LastVolumeNumber -1 means no last volume is known yet.
    FArchiver.VolumeInfo.LastVolumeNumber = -1;
    FArchiver.VolumeInfo.SetFirst(true);
    // An archive with a stub gets it written again at the start of the emptied first volume.
    if (FStream && FArchiver.FDirectory && !FArchiver.SFXStub.empty()) FArchiver.FDirectory->PlaceSFXStub();
}

void TZpVolumeSet::DetectKind(bool selfExtractor) {
    TZpBaseArchiver& a = FArchiver;
    // AcceptDirectory stays off for the whole probe and is restored on every exit, including
    // exceptions.
    TAcceptDirectoryOff probing(a.AcceptDirectory);
    // A self-extractor is first opened as the last volume. If its own file holds the end record,
    // the mode is settled at once.
    if (selfExtractor) {
        a.VolumeInfo.Reset();
        a.VolumeInfo.Kind = TZpVolumeNumberInfo::vkLast;
        MakeCurrent(a.VolumeInfo);
        a.FDirectory = std::make_unique<TZpDirManager>(FStream.get(), &a, false, this);
        if (a.FDirectory->HasEndOfCentralDir()) {
            SettleMode(true);
            return;
        }
        // A stub whose zip data lies beside it as name.ZIP: the last volume of a split archive.
        a.FSpanningMode = smSplitting;
        std::string last = Name(a.FileName, -1, false);
        if (zp::platform::FileExists(last)) MakeCurrent(a.VolumeInfo);
        a.FSpanningMode = smNone;
    }
    // Each attempt starts again from an empty directory. If the file is missing on a removable
    // drive, the archive becomes spanned and MakeCurrent asks for the last disk. The loop ends
    // once the end record is found or the mode is smNone, and gives up after 100 attempts.
    for (int attempt = 0;; ++attempt) {
        if (attempt >= MaxVolumeRequests) throw EZpException(zp::err::OpenAborted, &a);
        a.FDirectory.reset();
        a.VolumeInfo.Reset();
        a.VolumeInfo.Kind = TZpVolumeNumberInfo::vkLast;
        if (!zp::platform::FileExists(a.FileName) && ZpIsRemovableDrive(a.FileName)) a.FSpanningMode = smSpanning;
        MakeCurrent(a.VolumeInfo);
        a.FDirectory = std::make_unique<TZpDirManager>(FStream.get(), &a, false, this);
        bool found = a.FDirectory->HasEndOfCentralDir();
        SettleMode(found);
        if (found || a.FSpanningMode == smNone) break;
    }
}

void TZpVolumeSet::SettleMode(bool found) {
    TZpBaseArchiver& a = FArchiver;
    bool removable = ZpIsRemovableDrive(a.FileName);
    if (!found) {
        a.FSpanningMode = removable ? smSpanning : smNone;
        return;
    }
    const zp::TEndRecord& end = a.FDirectory->EndRecord();
    // A disk number of 0xFFFF, the ZIP placeholder for a value kept in the Zip64 record, is read
    // as disk 0.
    int disk = end.DiskNumber == 0xFFFF ? 0 : end.DiskNumber;
    // The whole directory must be on the volume that ends it, unless it began on an earlier one.
    bool consistent = end.StartDisk <= end.DiskNumber && end.EntriesOnDisk <= end.TotalEntries;
    // The record is on disk 0 and its counts agree, so the archive is one file.
    if (disk == 0 && consistent) {
        a.FSpanningMode = smNone;
        return;
    }
    a.FSpanningMode = smSplitting;
    // Looks for the volume before this one under the current naming; for example, disk 3 checks
    // arc.Z03. With disk 0 this is volume -1, the last-volume name, so a file found there keeps
    // smNone.
    if (zp::platform::FileExists(Name(a.FileName, disk - 1, false))) {
        a.FSpanningMode = disk == 0 ? smNone : smSplitting;
        return;
    }
    bool& advanced = a.SpanningOptions.AdvancedNaming;
    // The other naming scheme is tried. If it finds the file it stays switched; otherwise it is
    // switched back below.
    advanced = !advanced;
    if (zp::platform::FileExists(Name(a.FileName, disk - 1, false))) {
        a.FSpanningMode = disk == 0 ? smNone : smSplitting;
        return;
    }
    advanced = !advanced;
    // With neither scheme matching, a later disk or a removable drive means spanned disks.
    a.FSpanningMode = disk != 0 || removable ? smSpanning : smNone;
}

// Default volume dialogs.

void TZpVolumeSet::AskBlankVolume(int volumeNumber, std::string& volumeFileName, bool& cancel) {
    // The name is always derived for this volume, but only spanned archives prompt. Split volumes
    // are never cancelled here.
    volumeFileName = Name(volumeFileName, volumeNumber, false);
    if (FArchiver.FSpanningMode == smSpanning)
        cancel = !FArchiver.UiOrDefault().AskOkCancel(Number("Please insert a blank disk #%d", volumeNumber + 1));
    else
        cancel = false;
}

void TZpVolumeSet::AskFirstVolume(std::string& volumeFileName, bool& cancel) {
    if (FArchiver.FSpanningMode == smSpanning) {
        // The prompt shows the name made from the given one. After OK, the name is rebuilt from
        // the archive's own FileName, choosing whichever scheme exists on the inserted disk.
        volumeFileName = Name(volumeFileName, 0, true);
        cancel = !FArchiver.UiOrDefault().AskOkCancel("Please insert the first disk");
        if (!cancel) volumeFileName = Name(FArchiver.FileName, 0, true);
        return;
    }
    // The first split volume has a name of its own (name.z01): name it before testing it.
    volumeFileName = Name(volumeFileName, 0, true);
    // A missing first split volume cancels the open, except while creating, when the volume is
    // about to be written.
    cancel = !zp::platform::FileExists(volumeFileName) && FArchiver.FOpenMode != fmCreate;
}

void TZpVolumeSet::AskLastVolume(std::string& volumeFileName, bool& cancel) {
    volumeFileName = Name(volumeFileName, -1, true);
    if (FArchiver.FSpanningMode == smSpanning) {
        cancel = !FArchiver.UiOrDefault().AskOkCancel("Please insert the last disk");
        // Keeps prompting until the file exists on the inserted disk or the user cancels.
        while (!cancel && !zp::platform::FileExists(volumeFileName)) {
            std::string text = "File '" + volumeFileName +
                               "' not found on inserted disk. Please insert last disk with required file";
            cancel = !FArchiver.UiOrDefault().AskOkCancel(text);
        }
        return;
    }
    // A split archive's last volume cancels only when the file is missing; there is no prompt.
    cancel = !zp::platform::FileExists(volumeFileName);
}

void TZpVolumeSet::AskMiddleVolume(int volumeNumber, std::string& volumeFileName, bool& cancel) {
    if (FArchiver.FSpanningMode == smSpanning) {
        volumeFileName = Name(volumeFileName, volumeNumber, true);
        cancel = !FArchiver.UiOrDefault().AskOkCancel(Number("Please insert disk #%d", volumeNumber + 1));
        if (!cancel) volumeFileName = Name(FArchiver.FileName, volumeNumber, true);
        return;
    }
    // A split middle volume has no dialog: its presence alone decides.
    volumeFileName = Name(volumeFileName, volumeNumber, true);
    cancel = !zp::platform::FileExists(volumeFileName);
}

void TZpVolumeSet::AskDiskFull(int volumeNumber, const std::string& volumeFileName, bool& cancel) {
    // Only a spanned archive can take another disk. Elsewhere this always cancels, and Create then
    // throws OpenAborted.
    if (FArchiver.FSpanningMode != smSpanning) {
        cancel = true;
        return;
    }
    TZpVolumeNumberInfo v = FArchiver.VolumeInfo;
    v.VolumeNumber = volumeNumber;
    // The message shows the volume size limit as the required space; a negative limit is printed
    // as it is.
    long long limit = FArchiver.SpanningOptions.VolumeSizeFor(v);
    long long free = zp::platform::DiskFree(ZpExtractFileDrive(volumeFileName));
    std::string text = "Disk is full. Required free space: " + std::to_string(limit) +
                       " bytes, but available only: " + std::to_string(free) +
                       " bytes. Clean the disk or find another blank disk";
    cancel = !FArchiver.UiOrDefault().AskOkCancel(text);
}

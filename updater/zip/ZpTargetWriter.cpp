// updater/zip/ZpTargetWriter.cpp -- writing one item: target, folders, overwrite rules, the two roads to disk
//
// A target whose name is not taken yet is made under that name and the item decoded straight
// into it: there is no old file to keep whole, and a failed, cancelled or skipped item's file is
// deleted again. A target that exists goes through the overwrite rules, and the item is decoded
// into a temporary file beside it that replaces it only once its size and CRC-32 passed, so the
// old file is never left half-written. With StageExtractedItems no target is touched at all: the
// decoded items wait in their temporary files for the caller. Item names that would leave the
// base folder are refused.
//
// Per new item the road costs one create, the writes, the time stamp through the open file and a
// close (and the attributes, when the item asks for more than a new file has): an extraction of
// many small files is bound by these calls.
#include "ZpTargetWriter.h"

#include "ZpBaseArchiver.h"
#include "ZpException.h"
#include "ZpInternal.h"
#include "ZpItemDecoder.h"
#include "ZpPath.h"
#include "ZpPlatform.h"

using zp::internal::TNewFile;

namespace {

// The bits Win32 lets SetFileAttributes set; Unix zips keep their mode in the high word.
constexpr uint32_t SettableAttributes = 0x3127;

} // namespace

void TZpTargetWriter::Extract(int index, const std::string& fileName, const std::string& baseDir) {
    TZpBaseArchiver& a = FArchiver;
    const TDirItem& item = a.FDirectory->Items()[index];
    // A UTF-8 name this code page cannot hold would be written under a look-alike, or under "?".
    if (!item.ForeignName.empty()) throw EZpException(zp::err::CannotCreateFile, &a, {fileName});
    uint32_t fileAttr = item.Header.ExternalAttributes;
    std::string name = fileName;
    a.DoOnExtractFile(name, fileAttr, item.Comment);
    // "..", drives, ":" and leading separators would write outside the base folder.
    if (!ZpIsSafeItemName(name)) throw EZpException(zp::err::CannotCreateFile, &a, {name});
    bool folder = (fileAttr & faDirectory) != 0 || name.back() == '\\' || name.back() == '/';
    if (!a.Options.CreateDirs) {
        if (folder) return;
        name = ZpExtractFileName(name);
    }
    std::string target = baseDir + name;
    if (folder) {
        MakeFolders(ZpIncludeTrailingBackslash(target));
        return;
    }
    if (!a.StageExtractedItems && WriteNewTarget(index, target, fileAttr)) return;
    if (a.Options.CreateDirs) MakeFolders(ZpExtractFilePath(target));
    if (!MayOverwrite(index, fileName, target)) return;
    WriteItemToTarget(index, target, fileAttr);
}

void TZpTargetWriter::MakeFolders(const std::string& folder) {
    if (!folder.empty() && !ZpForceDirectories(folder))
        throw EZpException(zp::err::CannotCreateDir, &FArchiver, {ZpExcludeTrailingBackslash(folder)});
}

uint32_t TZpTargetWriter::AttributesToSet(uint32_t fileAttr) const {
    if (!FArchiver.Options.SetAttributes) return 0;
    uint32_t attributes = fileAttr & SettableAttributes;
    return attributes ? attributes : 0x80;   // FILE_ATTRIBUTE_NORMAL: none of the others
}

bool TZpTargetWriter::MayOverwrite(int index, const std::string& fileName, std::string& target) {
    TZpBaseArchiver& a = FArchiver;
    int64_t existing = zp::platform::FileAttributes(target);
    if (existing < 0 || (existing & faDirectory)) return true;
    if (!a.Options.ReplaceReadOnly && (existing & faReadOnly)) return false;
    uint32_t itemStamp = zp::internal::DosStamp(a.FDirectory->Items()[index].Header);
    uint32_t fileStamp = 0;
    switch (a.Options.OverwriteMode) {
    case omPrompt: {
        bool confirm = true;
        a.DoOnConfirmOverwrite(fileName, target, confirm);
        return confirm;
    }
    case omAlways: return true;
    case omNever: return false;
    case omIfNewer:
        return zp::platform::FileDosDateTime(target, fileStamp) &&
               static_cast<int32_t>(fileStamp) < static_cast<int32_t>(itemStamp);
    case omIfOlder:
        return zp::platform::FileDosDateTime(target, fileStamp) &&
               static_cast<int32_t>(fileStamp) > static_cast<int32_t>(itemStamp);
    }
    return true;
}

bool TZpTargetWriter::DecodeInto(int index, TNewFile& out) {
    TZpBaseArchiver& a = FArchiver;
    const uint32_t stamp = zp::internal::DosStamp(a.FDirectory->Items()[index].Header);
    TZpItemDecoder(a).Decode(index, out.Stream());   // a failure leaves with the file deleted
    if (a.FRun.PasswordSkipped || a.FRun.Cancelled) return false;
    if (a.Options.FlushBuffers) out.Stream().Flush();
    out.Stream().SetDosDateTime(stamp);
    return true;
}

bool TZpTargetWriter::WriteNewTarget(int index, const std::string& target, uint32_t fileAttr) {
    std::unique_ptr<TZpStream> made = zp::platform::CreateNewFile(target);
    if (!made && FArchiver.Options.CreateDirs) {
        // Folders are made when an item first needs them, not asked for at every item.
        std::string folder = ZpExtractFilePath(target);
        if (!folder.empty() && !zp::platform::DirectoryExists(folder)) {
            MakeFolders(folder);
            made = zp::platform::CreateNewFile(target);
        }
    }
    if (!made) return false;   // the name is taken, or the file cannot be made here: the replacing road decides
    TNewFile out(std::move(made), target);
    if (!DecodeInto(index, out)) return true;
    out.Keep();
    uint32_t attributes = AttributesToSet(fileAttr);
    // A new file mostly has what the item asks for already: set again, it would cost a call per item.
    if (attributes && !zp::platform::NewFileHasAttributes(attributes)) zp::platform::ChangeAttributes(target, attributes);
    return true;
}

void TZpTargetWriter::WriteItemToTarget(int index, const std::string& target, uint32_t fileAttr) {
    TZpBaseArchiver& a = FArchiver;
    std::string folder = a.StagingFolder.empty() ? ZpExtractFilePath(target) : ZpIncludeTrailingBackslash(a.StagingFolder);
    TNewFile out(folder.empty() ? std::string(".") : folder, ZpStagingPrefix);
    if (!out.IsOpen()) throw EZpException(zp::err::CannotCreateFile, &a, {target});
    if (!DecodeInto(index, out)) return;
    uint32_t attributes = AttributesToSet(fileAttr);
    if (a.StageExtractedItems) {
        a.FStagedItems.push_back({out.Keep(), target, attributes});
        return;
    }
    out.Close();
    // Win32 refuses to replace a read-only, hidden or system file; the attributes come back on failure.
    int64_t old = zp::platform::FileAttributes(target);
    if (old >= 0 && (old & (faReadOnly | faHidden | faSysFile))) zp::platform::ChangeAttributes(target, faArchive);
    if (!zp::platform::MoveReplacing(out.Path(), target)) {
        if (old >= 0) zp::platform::ChangeAttributes(target, static_cast<uint32_t>(old));
        throw EZpException(zp::err::CannotCreateFile, &a, {target});
    }
    out.Keep();   // it is the target now
    if (attributes) zp::platform::ChangeAttributes(target, attributes);
}

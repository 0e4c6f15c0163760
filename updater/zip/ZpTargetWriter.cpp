// updater/zip/ZpTargetWriter.cpp -- writing one item: target, folders, overwrite rules, replacing or staging
//
// Each item is decoded into a temporary file beside its target; only a complete item whose size
// and CRC-32 passed replaces the target, so a failed, cancelled or skipped item leaves the old
// file as it was; with StageExtractedItems no target is replaced at all, and the decoded items
// wait in their temporary files for the caller. Item names that would leave the base folder are
// refused.
#include "ZpTargetWriter.h"

#include "ZpBaseArchiver.h"
#include "ZpException.h"
#include "ZpInternal.h"
#include "ZpItemDecoder.h"
#include "ZpPath.h"
#include "ZpPlatform.h"

namespace {

// The bits Win32 lets SetFileAttributes set; Unix zips keep their mode in the high word.
constexpr uint32_t SettableAttributes = 0x3127;

} // namespace

void TZpTargetWriter::Extract(int index, const std::string& fileName, const std::string& baseDir) {
    TZpBaseArchiver& a = FArchiver;
    const TDirItem& item = a.FDirectory->Items()[index];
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
    if (a.Options.CreateDirs) {
        std::string dir = ZpExtractFilePath(target);
        if (folder) dir = ZpIncludeTrailingBackslash(target);
        if (!dir.empty() && !ZpForceDirectories(dir)) throw EZpException(zp::err::CannotCreateDir, &a, {ZpExcludeTrailingBackslash(dir)});
    }
    if (folder) return;
    if (!MayOverwrite(index, fileName, target)) return;
    WriteItemToTarget(index, target, fileAttr);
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

void TZpTargetWriter::WriteItemToTarget(int index, const std::string& target, uint32_t fileAttr) {
    TZpBaseArchiver& a = FArchiver;
    const uint32_t stamp = zp::internal::DosStamp(a.FDirectory->Items()[index].Header);
    std::string folder = ZpExtractFilePath(target);
    zp::internal::TTempFile out(folder.empty() ? std::string(".") : folder, ZpStagingPrefix);
    if (!out.IsOpen()) throw EZpException(zp::err::CannotCreateFile, &a, {target});
    TZpItemDecoder(a).Decode(index, out.Stream());   // a failure leaves with the temporary file deleted
    if (a.Options.FlushBuffers) out.Stream().Flush();
    out.Close();
    zp::platform::SetFileDosDateTime(out.Path(), stamp);
    if (a.FRun.PasswordSkipped || a.FRun.Cancelled) return;
    uint32_t attributes = 0;
    if (a.Options.SetAttributes) {
        attributes = fileAttr & SettableAttributes;
        if (!attributes) attributes = 0x80;
    }
    if (a.StageExtractedItems) {
        a.FStagedItems.push_back({out.Keep(), target, attributes});
        return;
    }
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

// updater/zip/ZpCommitWriter.h -- TZpCommitWriter: the commit of an update, the archive written anew
//
// A part of TZpBaseArchiver, made for one commit; for updater/zip/*.cpp only. A single-file archive
// is written into a temporary file beside it (a memory stream for an in-memory archive) and renamed
// into place only once complete; a new multi-volume archive is written volume by volume. A failure,
// a cancel or an abort leaves the archive as it was and drops the update.
#pragma once

#include "ZpTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class TZpBaseArchiver;
class TZpStream;
struct TDirItem;

class TZpCommitWriter {
public:
    explicit TZpCommitWriter(TZpBaseArchiver& archiver) : FArchiver(archiver) {}

    // Nothing without a pending update; a failed commit raises after dropping the update.
    void Run();

private:
    void CommitSingle(TZpProcessOperation operation);
    void CommitVolumes(TZpProcessOperation operation);
    bool CommitItems(TZpStream* out);                 // out null: onto the volumes; false: cancelled or aborted
    bool WriteNewItem(int index, TZpStream* out);
    void WriteItem(TDirItem& item, TZpStream* source, TZpStream& out, int64_t headerPosition);
    void CompressData(TDirItem& item, TZpStream& source, uint64_t size, TZpStream& out, uint32_t& crc);
    void CopyOldItem(int index, TZpStream& out);
    void PlaceItemOnVolumes(TDirItem& item, TZpStream& staged);
    void CopyPrefix(TZpStream& out);
    void ReplaceArchive(std::unique_ptr<TZpStream> built, const std::string& builtPath);
    void AcceptCommit();

    TZpBaseArchiver& FArchiver;
};

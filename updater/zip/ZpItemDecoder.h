// updater/zip/ZpItemDecoder.h -- TZpItemDecoder: one item's data read from its volume, decoded and checked
//
// A part of TZpBaseArchiver, made for one call; for updater/zip/*.cpp only. Stored and deflated
// items (traditional encryption included) are decoded as a stream in 1 MiB chunks, the base
// archiver's own block format block by block; the written size and CRC-32 must match the item.
// A password that does not fit asks OnPassword again until it fits or the item is skipped.
#pragma once

#include <cstdint>

class TZpBaseArchiver;
class TZpStream;
struct TDirItem;

class TZpItemDecoder {
public:
    explicit TZpItemDecoder(TZpBaseArchiver& archiver) : FArchiver(archiver) {}

    // Native error 16 for an index outside the directory, 55 for Deflate64, 8 for a bad item (one
    // whose data overlaps another's or runs into the next item is refused unread) unless the loop
    // was cancelled, the password skipped or ExtractCorruptedFiles is set. EZpReadError for a read
    // the storage failed.
    void Decode(int index, TZpStream& out);
    // Decodes into a temporary file, deleted afterwards: the item's test.
    void Test(int index);

private:
    bool StreamDecode(const TDirItem& item, TZpStream& out, uint32_t& crcOut, uint64_t& writtenOut);
    bool BlockDecode(const TDirItem& item, TZpStream& out, uint32_t& crcOut, uint64_t& writtenOut);

    TZpBaseArchiver& FArchiver;
};

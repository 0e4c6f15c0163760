// updater/zip/ZpItemDecoder.cpp -- decoding an item: the stream decoder, the block decoder, the checks
#include "ZpItemDecoder.h"

#include "ZpBaseArchiver.h"
#include "ZpChecksum.h"
#include "ZpException.h"
#include "ZpInflater.h"
#include "ZpInternal.h"
#include "ZpVolumeSet.h"
#include "ZpZlib.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t ChunkSize = 1048576;
constexpr size_t BlockHeaderSize = 50;

} // namespace

void TZpItemDecoder::Decode(int index, TZpStream& out) {
    TZpBaseArchiver& a = FArchiver;
    if (!a.FDirectory || index < 0 || index >= a.ItemCount()) throw EZpException(zp::err::DecompressIndex, &a);
    // A copy: a handler called while the item decodes may change the directory.
    const TDirItem item = a.FDirectory->Items()[index];
    TZpVolumeSet& volumes = *a.FVolumes;
    volumes.MakeCurrent(static_cast<int>(item.DiskNumber()));
    volumes.Stream().Seek(static_cast<int64_t>(item.LocalHeaderOffset()));
    a.FRun.PasswordSkipped = false;
    bool bad = false;
    uint32_t crc = 0xFFFFFFFFu;
    uint64_t written = 0;
    uint8_t raw[zp::LocalHeaderSize];
    zp::TLocalHeader local;
    if (volumes.Read(raw, sizeof raw) != sizeof raw) {
        bad = true;
    } else {
        local.Load(raw);
        bad = local.Signature != zp::LocalSignature && local.Signature != zp::VariantLocalSignature;
    }
    if (!bad) {
        std::vector<uint8_t> skip(size_t(local.NameLength) + local.ExtraLength);
        bad = volumes.Read(skip.data(), skip.size()) != skip.size();
    }
    // Data shared with another item is refused before a byte of it is written: ten items over one
    // stream would write it ten times (the overlapping "zip bomb").
    if (item.Overlaps) bad = true;
    if (!bad && a.FSpanningMode == smNone) {
        uint64_t dataStart = static_cast<uint64_t>(volumes.Stream().Position());
        bad = item.CompressedSize() > item.DataLimit || dataStart > item.DataLimit - item.CompressedSize();
    }
    if (!bad) {
        uint16_t method = item.Header.Method;
        if (method == 0 || method == 8) {
            bad = !StreamDecode(item, out, crc, written);
        } else if (method == 9) {
            throw EZpException(zp::err::Deflate64, &a);
        } else if (a.FZipSignatures || a.FDirectory->EndRecord().Signature != zp::VariantEndSignature ||
                   item.Header.VersionNeeded < 11) {
            // Only archives in the engine's own signatures hold its block format; in a standard zip
            // another method (bzip2, LZMA, AES...) is simply unsupported.
            bad = true;
        } else {
            bad = !BlockDecode(item, out, crc, written);
        }
    }
    if (item.WorkValue == 1) bad = true;   // listed by the repair scan as unable to pass (see ZpDirArray.h)
    const TZpBaseArchiver::TRunState& run = a.FRun;
    if (!bad && !run.Cancelled && !run.PasswordSkipped) {
        if (written != item.UncompressedSize()) bad = true;
        else if (~crc != item.Header.Crc) bad = true;
    }
    if (bad && !run.Cancelled && !a.ExtractCorruptedFiles && !run.PasswordSkipped) throw EZpException(zp::err::ItemCheck, &a);
}

void TZpItemDecoder::Test(int index) {
    std::string folder = FArchiver.TempFolder();
    zp::internal::TNewFile out(folder, "FC");
    if (!out.IsOpen()) throw EZpException(zp::err::CannotCreateFile, &FArchiver, {folder});
    Decode(index, out.Stream());
}

bool TZpItemDecoder::StreamDecode(const TDirItem& item, TZpStream& out, uint32_t& crcOut, uint64_t& writtenOut) {
    TZpBaseArchiver& a = FArchiver;
    TZpVolumeSet& volumes = *a.FVolumes;
    bool& cancelled = a.FRun.Cancelled;
    uint64_t compressed = item.CompressedSize();
    double total = static_cast<double>(compressed);
    bool encrypted = (item.Header.Flags & 1) != 0;
    TZpCryptKeys keys;
    if (encrypted) {
        if (compressed < ZpCryptHeaderSize) return false;
        compressed -= ZpCryptHeaderSize;
        int volume = a.VolumeInfo.VolumeNumber;
        int64_t dataStart = volumes.Stream().Position();
        for (;;) {
            volumes.MakeCurrent(volume);
            volumes.Stream().Seek(dataStart);
            uint8_t header[ZpCryptHeaderSize];
            if (volumes.Read(header, sizeof header) != sizeof header) return false;
            ZpDecryptHeader(a.Password, keys, header);
            if (header[11] == ZpCryptCheckByte(item.Header.Flags, item.Header.Crc, item.Header.Time)) break;
            bool skip = false;
            a.DoOnPassword(item.Name, a.Password, skip);
            if (skip) {
                a.FRun.PasswordSkipped = true;
                return false;
            }
        }
    }
    std::unique_ptr<TZpInflater> inflater;
    if (item.Header.Method == 8) inflater = std::make_unique<TZpInflater>(item.UncompressedSize());
    uint64_t limit = item.UncompressedSize();
    bool writeFailed = false;
    auto sink = [&](const uint8_t* data, size_t n) {
        crcOut = ZpUpdateCrc32(crcOut, data, static_cast<int64_t>(n));
        writtenOut += n;
        if (out.Write(data, n) != n) {
            writeFailed = true;
            return false;
        }
        return true;
    };
    // A chunk, or less for small items: claimed sizes beyond the volume cannot be read anyway.
    TZpStream& in = volumes.Stream();
    uint64_t readable = static_cast<uint64_t>(std::max<int64_t>(0, in.Size() - in.Position()));
    if (a.FSpanningMode == smNone) compressed = std::min(compressed, readable + 1);
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(compressed, ChunkSize)) + 2);
    uint64_t done = 0;
    while (done < compressed) {
        a.ReportProgress(item.Name, static_cast<double>(done), total, cancelled);
        if (cancelled) return true;
        size_t n = static_cast<size_t>(std::min<uint64_t>(ChunkSize, compressed - done));
        if (volumes.Read(buffer.data(), n) != n) return false;
        if (encrypted) ZpDecryptBuffer(buffer.data(), n, keys);
        if (inflater) {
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

bool TZpItemDecoder::BlockDecode(const TDirItem& item, TZpStream& out, uint32_t& crcOut, uint64_t& writtenOut) {
    TZpBaseArchiver& a = FArchiver;
    TZpVolumeSet& volumes = *a.FVolumes;
    // Block header: block size (4), block count (4), size of the last block (4), compression kind (1),
    // blocks-compressed flag (1), cipher kind (2, 0xFFFF: none), check block (16), check CRC (4), reserved.
    uint8_t h[BlockHeaderSize];
    if (volumes.Read(h, sizeof h) != sizeof h) return false;
    uint32_t blockSize = zp::Le32(h), blockCount = zp::Le32(h + 4), lastSize = zp::Le32(h + 8);
    bool compressedBlocks = h[13] != 0;
    uint16_t cipher = zp::Le16(h + 14);
    uint64_t size = item.UncompressedSize();
    uint64_t available = item.CompressedSize();
    // The sizes must agree with the item's before anything is allocated from them.
    if (available < BlockHeaderSize) return false;
    available -= BlockHeaderSize;
    if (size == 0) {
        if (blockCount != 0) return false;
    } else {
        if (blockSize == 0 || blockSize > size || lastSize == 0 || lastSize > blockSize) return false;
        uint64_t count = (size + blockSize - 1) / blockSize;
        if (blockCount != count || (count - 1) * blockSize + lastSize != size) return false;
        if (blockCount > available / 4) return false;
    }
    if (cipher != 0xFFFF) {
        // No block cipher is built in: the check never passes and the question repeats until skipped.
        for (;;) {
            bool skip = false;
            a.DoOnPassword(item.Name, a.Password, skip);
            if (skip) {
                a.FRun.PasswordSkipped = true;
                return false;
            }
        }
    }
    std::vector<uint8_t> block, expanded;
    double total = static_cast<double>(item.CompressedSize());
    double done = BlockHeaderSize;
    for (uint32_t b = 0; b < blockCount; ++b) {
        a.ReportProgress(item.Name, done, total, a.FRun.Cancelled);
        if (a.FRun.Cancelled) return true;
        uint8_t len[4];
        if (available < 4 || volumes.Read(len, 4) != 4) return false;
        available -= 4;
        uint32_t length = zp::Le32(len);
        uint32_t expect = b + 1 == blockCount ? lastSize : blockSize;
        if (length > available || (!compressedBlocks && length != expect)) return false;
        available -= length;
        block.resize(length);
        if (volumes.Read(block.data(), length) != length) return false;
        const std::vector<uint8_t>* data = &block;
        if (compressedBlocks) {
            if (!zp::zlib::SafeDecompressBuffer(false, block.data(), block.size(), expect, expanded) || expanded.size() != expect)
                return false;
            data = &expanded;
        }
        crcOut = ZpUpdateCrc32(crcOut, data->data(), static_cast<int64_t>(data->size()));
        writtenOut += data->size();
        if (out.Write(data->data(), data->size()) != data->size()) return false;
        done += 4.0 + length;
    }
    return true;
}

// updater/zip/ZpStream.cpp -- checked reads and writes, and the memory stream
#include "ZpStream.h"

#include "ZpException.h"

#include <cstring>

size_t TZpStream::ReadChecked(void* buffer, size_t count) {
    size_t got = Read(buffer, count);
    // A short read with ReadError 0 is the end of the data and is returned as it is. Only a short
    // read with a system error code throws.
    if (got != count && ReadError() != 0) throw EZpReadError(ReadError());
    return got;
}

void TZpStream::ReadBuffer(void* buffer, size_t count) {
    // A count of 0 neither reads nor throws.
    if (count != 0 && ReadChecked(buffer, count) != count) throw EZpException(zp::err::ArchiveDamaged, nullptr);
}

void TZpStream::WriteBuffer(const void* buffer, size_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EZpException(zp::err::WriteFailed, nullptr);
}

size_t TZpMemoryStream::Read(void* buffer, size_t count) {
    int64_t size = Size();
    // At or past the end, nothing is copied and 0 is returned.
    if (FPosition >= size) return 0;
    size_t n = static_cast<size_t>(size - FPosition) < count ? static_cast<size_t>(size - FPosition) : count;
    std::memcpy(buffer, FData.data() + FPosition, n);
    FPosition += static_cast<int64_t>(n);
    return n;
}

size_t TZpMemoryStream::Write(const void* buffer, size_t count) {
    if (count == 0) return 0;
    size_t end = static_cast<size_t>(FPosition) + count;
    // Writing past the end grows the vector, and resize fills any gap left by an earlier Seek with
    // zero bytes.
    if (end > FData.size()) FData.resize(end);
    std::memcpy(FData.data() + FPosition, buffer, count);
    FPosition += static_cast<int64_t>(count);
    return count;
}

bool TZpMemoryStream::SetSize(int64_t size) {
    // A negative size is refused. The position is left alone and may end up beyond the new end.
    if (size < 0) return false;
    FData.resize(static_cast<size_t>(size));
    return true;
}

// updater/zip/ZpInternal.cpp -- the helpers the engine's files share
#include "ZpInternal.h"

#include "ZpCollation.h"
#include "ZpPlatform.h"

#include <algorithm>
#include <utility>

namespace zp::internal {

namespace {

// Only caps the buffer: a copy of 300 bytes allocates 300, not a million.
constexpr size_t CopyBufferSize = 1000000;

} // namespace

// Bytes outside A–Z, UTF-8 sequences included, pass through unchanged.
std::string AsciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string AsciiUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Backslashed(std::string s) {
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::string Slashed(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Each directive takes the next argument whatever its kind; a directive with no argument left
// vanishes: "size = %d, count = %d" with {10} gives "size = 10, count = ". A lone trailing "%" and
// "%%" are copied as they are.
std::string FormatText(const std::string& text, const std::vector<EZpException::TArg>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd')) {
            if (next < args.size()) {
                const EZpException::TArg& a = args[next++];
                out += a.IsText ? a.Text : std::to_string(a.Number);
            }
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

bool MatchesAny(const std::vector<std::string>& masks, const std::string& name) {
    for (const std::string& m : masks)
        if (!m.empty() && ZpCompareMask(name, m, true)) return true;
    return false;
}

void CopyBytes(TZpStream& in, uint64_t count, const std::function<void(const uint8_t*, size_t)>& write) {
    // A count of 0 makes an empty buffer and the loop never runs.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(count, CopyBufferSize)));
    while (count > 0) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(count, buffer.size()));
        in.ReadBuffer(buffer.data(), n);
        write(buffer.data(), n);
        count -= n;
    }
}

TNewFile::TNewFile(const std::string& folder, const std::string& prefix)
    : FStream(zp::platform::CreateTempFile(folder, prefix, FPath)) {
    // A failed creation leaves no path, so the destructor deletes nothing.
    if (!FStream) FPath.clear();
}

TNewFile::TNewFile(std::unique_ptr<TZpStream> made, const std::string& path)
    : FPath(made ? path : std::string()), FStream(std::move(made)) {}

TNewFile::~TNewFile() {
    // Win32 deletes no file that is still open.
    FStream.reset();
    if (!FPath.empty()) zp::platform::RemoveFile(FPath);
}

std::string TNewFile::Keep() {
    // Closing first lets the file be used by name; the emptied path keeps the destructor from
    // deleting it.
    FStream.reset();
    return std::exchange(FPath, std::string());
}

} // namespace zp::internal

// updater/zip/ZpInternal.h -- what the engine's own files share; for updater/zip/*.cpp only, never included
// from a header or from outside this folder
#pragma once

#include "ZpException.h"
#include "ZpFormat.h"
#include "ZpStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zp::internal {

// ASCII letters only: the extensions, drive letters and stored names these serve are compared that way.
std::string AsciiLower(std::string s);
std::string AsciiUpper(std::string s);
std::string Backslashed(std::string s);                  // "/" -> "\": a stored name as the events show it
std::string Slashed(std::string s);                      // "\" -> "/": a name as it is stored

// The runtime's Format for the two directives the engine's texts use, "%s" and "%d", filled in order;
// any other "%" stays as it is.
std::string FormatText(const std::string& text, const std::vector<EZpException::TArg>& args);

// An item's time stamp as one number: date in the high 16 bits, time in the low.
inline uint32_t DosStamp(const TCentralHeader& header) { return (static_cast<uint32_t>(header.Date) << 16) | header.Time; }

// Whether name matches one of the masks (the wildcard rules of ZpCompareMask); empty masks match nothing.
bool MatchesAny(const std::vector<std::string>& masks, const std::string& name);

// Copies count bytes from in's position on to write, 1,000,000 at a time; a short read raises native error 48.
void CopyBytes(TZpStream& in, uint64_t count, const std::function<void(const uint8_t*, size_t)>& write);

// A file the engine has just made: closed and deleted when this goes out of scope, unless kept.
class TNewFile {
public:
    TNewFile(const std::string& folder, const std::string& prefix);     // a uniquely named temporary file
    TNewFile(std::unique_ptr<TZpStream> made, const std::string& path); // adopts one made under path
    ~TNewFile();
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;

    bool IsOpen() const { return FStream != nullptr; }
    TZpStream& Stream() { return *FStream; }
    const std::string& Path() const { return FPath; }
    void Close() { FStream.reset(); }          // the file stays until the destructor
    std::string Keep();                        // closed and handed over: the destructor leaves it

private:
    std::string FPath;                          // before FStream: the creation fills it
    std::unique_ptr<TZpStream> FStream;
};

} // namespace zp::internal

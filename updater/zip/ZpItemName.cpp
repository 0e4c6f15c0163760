// updater/zip/ZpItemName.cpp -- stored item names read and written in the code page they are in
#include "ZpItemName.h"

#include "ZpDirArray.h"
#include "ZpPlatform.h"

#include <algorithm>

// ForeignName is cleared first so a reused item keeps none from before; when Utf8ToAnsi fails,
// Name holds its "?" form and ForeignName the exact UTF-8 bytes.
void ZpSetStoredName(TDirItem& item, const std::string& stored, bool oem) {
    item.ForeignName.clear();
    if (item.Header.Flags & zp::Utf8NameFlag) {
        if (!zp::platform::Utf8ToAnsi(stored, item.Name)) item.ForeignName = stored;
    } else {
        item.Name = oem ? zp::platform::FromOem(stored) : stored;
    }
    std::replace(item.Name.begin(), item.Name.end(), '\\', '/');
}

std::string ZpStoredName(const TDirItem& item, bool oem) {
    if (!(item.Header.Flags & zp::Utf8NameFlag)) return oem ? zp::platform::ToOem(item.Name) : item.Name;
    // A set ForeignName returns the stored bytes unchanged; otherwise Name is converted to UTF-8
    // again.
    return item.ForeignName.empty() ? zp::platform::AnsiToUtf8(item.Name) : item.ForeignName;
}

// updater/zip/ZpItemName.h -- an item's name between its stored bytes and the engine's ANSI form
//
// A name with flag bit 11 is UTF-8 and reaches the ANSI code page through UTF-16 (the platform's
// conversion); one the code page cannot hold exactly keeps its stored bytes in ForeignName and its
// item is refused when written out, never given a look-alike name. Any other name is OEM text when
// OEMFileNames is set, else taken as it stands. For updater/zip/*.cpp only.
#pragma once

#include <string>

struct TDirItem;

// Sets item.Name (and ForeignName) from the bytes stored for it; item.Header.Flags must be loaded.
void ZpSetStoredName(TDirItem& item, const std::string& stored, bool oem);
// The bytes to store for item.Name: UTF-8 again for an item with flag bit 11.
std::string ZpStoredName(const TDirItem& item, bool oem);

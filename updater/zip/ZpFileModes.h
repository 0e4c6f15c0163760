// updater/zip/ZpFileModes.h -- the numbers a caller passes to the engine: open modes and search attributes
//
// Apart from ZpTypes.h so that a caller that cannot include the engine's enumerations (their
// names meet the desktop's) still names these.
#pragma once
#include <cstdint>

// File modes of OpenArchive, as the Win32 runtime numbers them.
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyNone = 0x0040;
constexpr uint16_t fmCreate = 0xFFFF;   // a new archive: the file is created, or truncated

// Every attribute bit a search tests (read-only, hidden, system, volume, folder, archive, ...).
constexpr int16_t ZpAllAttributes = 0x28BF;

// core/Version.h -- the installation's version and update number, as written to the settings file
#pragma once

// The project's version (CMakeLists.txt), which the files' version resources carry too.
inline constexpr const char* CoreVersion = SENTINOX_VERSION_TEXT;
// Compared by both programs' update checks with the number the product's web site publishes.
inline constexpr int UpdateNumber = 5;

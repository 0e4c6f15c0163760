// tests/zip/InsideNameCases.h -- the names that stay below the folder they are joined to, and
// those that do not: one table for the zip engine's item names and the installation's own rule
// (shared/InstallationPath.h), which must agree on every one
#pragma once

struct TInsideNameCase {
    const char* Name;
    bool Inside;
};

inline const TInsideNameCase InsideNameCases[] = {
    {"a.txt", true}, {"sub\\b.txt", true}, {"sub/deep/c.txt", true}, {"folder\\", true},
    {"a..b.txt", true}, {".hidden", true}, {"icon\\con1.txt", true}, {"~sxupdate\\old\\3", true},
    {"..\\a.txt", false}, {"../a.txt", false}, {"sub\\..\\..\\a", false}, {"\\root.txt", false},
    {"/root.txt", false}, {"C:\\x.txt", false}, {"c:x.txt", false}, {"dir:stream", false},
    {"\\\\server\\share\\x", false}, {"a\\\\b", false}, {"...\\x", false}, {". .\\x", false},
    {"sub\\..", false}, {"CON", false}, {"nul.txt", false}, {"con.d\\x", false}, {"sub\\LPT1", false},
    {"", false}, {".", false},
};

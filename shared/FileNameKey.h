// shared/FileNameKey.h -- names as Windows compares them: the one case-blind comparison of both programs
#pragma once
#include <string>

// The path as Windows resolves and compares it: "/" counts as "\", every part loses its trailing
// dots and blanks ("x.txt", "x.txt." and "X.TXT " name one file; "." and ".." stay), and the text
// is upper-cased as CaseBlindKey does it. Two paths with one key name one file.
std::string FileNameKey(const std::string& path);

// The text upper-cased as the file system's own table does it ("a.TXT" and "A.txt" give one key,
// "ä" and "Ä" too): it goes through UTF-16, since the ANSI upper-casing of the C library knows a
// to z only. Nothing else changes: for texts that hold more than a name, such as a command line.
std::string CaseBlindKey(const std::string& text);

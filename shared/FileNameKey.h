// shared/FileNameKey.h -- a path as Windows compares names: letter case ignored, whatever the code page
#pragma once
#include <string>

// The path upper-cased as the file system's own table does it ("a.TXT" and "A.txt" give one
// key, "ä" and "Ä" too): the text goes through UTF-16, since the ANSI upper-casing of the C
// library knows a to z only. "/" counts as "\".
std::string FileNameKey(const std::string& path);

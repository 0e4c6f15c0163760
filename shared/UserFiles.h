// shared/UserFiles.h -- the names of the per-user files, for the main program, the updater and del.exe
#pragma once
#include <string>

enum class TUserFile { WhiteList, BlackList, Settings, TrashList, DeleteList };

// personalFolder (ending in "\") + the user key + ".snx", "_white.snx", ...: the key is the log-on
// name upper-cased (ASCII), so every program reaches the same file on any file system.
std::string UserFileName(const std::string& personalFolder, const std::string& userName, TUserFile file);

// updater/StagedTargets.h -- what the decoded items of an archive may not do to an installation
#pragma once
#include <string>
#include <vector>

#include "updater/zip/ZpStagedItem.h"

// The first reason the staged items cannot go in as one, or "" when there is none: two items
// that name one file as Windows compares names (letter case ignored: the second would silently
// win), an item whose target is the folder of another item or an existing folder, a target
// outside folder, or a target on one of reservedNames (the update's own working files, relative
// to folder).
std::string FindTargetClash(const std::vector<TZpStagedItem>& staged, const std::string& folder,
                            const std::vector<std::string>& reservedNames);

// The folders below folder that extracting items of these names would make, parents first, each
// relative to folder: those missing now. Names that would leave the folder are passed over (the
// engine refuses them).
std::vector<std::string> FoldersToBeMade(const std::vector<std::string>& itemNames, const std::string& folder);

// A name for the staging folder directly in folder: free now, and no item's first part.
std::string FreeStagingName(const std::vector<std::string>& itemNames, const std::string& folder);

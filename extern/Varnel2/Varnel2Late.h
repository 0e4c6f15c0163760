// extern/Varnel2/Varnel2Late.h -- Varnel2.dll's two calls bound at each call, not at load
//
// Programs linked with the library Varnel2Late call UserName and IsAdministrator as declared in
// Varnel2.h; each call loads Varnel2.dll, calls it and frees it again. So the DLL is never in
// the program's import table (a start-up that must first repair an update that moved it still
// runs), and never held loaded (an update replaces it with one rename).
#pragma once
#include <string>

// The folder Varnel2.dll is loaded from, with or without a trailing "\"; by default the
// calling program's own. The updater, run from a copy elsewhere, names the installation.
void SetVarnel2Folder(const std::string& folder);

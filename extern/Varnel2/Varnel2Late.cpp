// extern/Varnel2/Varnel2Late.cpp -- UserName and IsAdministrator through LoadLibrary at each call
#include "Varnel2.h"
#include "Varnel2Late.h"

#include <windows.h>

namespace {

// UserName's result outlives the library it came from: copied here, as Varnel2.dll's own
// buffer goes with the library.
char gUserName[256 + 1];
std::string gFolder;

std::string LibraryPath() {
    std::string folder = gFolder;
    if (folder.empty()) {
        char path[MAX_PATH + 1] = {};
        const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        folder.assign(path, length < MAX_PATH ? length : 0);
        folder = folder.substr(0, folder.find_last_of("\\/") + 1);
    }
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + "Varnel2.dll";
}

// Loaded for one call and freed after it; null when the library or the function is missing.
class TVarnel2 {
public:
    TVarnel2() : FModule(LoadLibraryExA(LibraryPath().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {}
    ~TVarnel2() { if (FModule) FreeLibrary(FModule); }
    TVarnel2(const TVarnel2&) = delete;
    TVarnel2& operator=(const TVarnel2&) = delete;
    template <class F>
    F* Function(const char* name) const {
        return FModule ? reinterpret_cast<F*>(reinterpret_cast<void (*)()>(GetProcAddress(FModule, name))) : nullptr;
    }

private:
    HMODULE FModule;
};

using TUserName = const char* __stdcall();
using TIsAdministrator = int __stdcall();

} // namespace

void SetVarnel2Folder(const std::string& folder) { gFolder = folder; }

// A missing library gives the empty name, which the programs report as an unknown user.
const char* __stdcall UserName() {
    TVarnel2 library;
    TUserName* call = library.Function<TUserName>("UserName");
    const char* name = call ? call() : nullptr;
    lstrcpynA(gUserName, name ? name : "", sizeof gUserName);
    return gUserName;
}

int __stdcall IsAdministrator() {
    TVarnel2 library;
    TIsAdministrator* call = library.Function<TIsAdministrator>("IsAdministrator");
    return call ? call() : 0;
}

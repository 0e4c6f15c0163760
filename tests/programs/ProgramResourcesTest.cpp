// tests/programs/ProgramResourcesTest.cpp -- the files a user unpacks, read as Windows reads them:
// each program's application manifest (the rights it asks UAC for, the Windows versions it knows,
// no DPI awareness) and every file's version resource
//
// The files are those of the install folder beside the build's bin\ folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

struct TInstalledFile {
    const char* Name;
    const char* ExecutionLevel;   // the manifest's requestedExecutionLevel; null: no manifest asked of it
};

const TInstalledFile InstalledFiles[] = {
    {"sentinox.exe", "requireAdministrator"},
    {"update.exe", "requireAdministrator"},
    {"del.exe", "asInvoker"},
    {"Varnel2.dll", nullptr},
};

std::string InstallFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.resize(folder.find_last_of('\\'));             // ...\bin
    folder.resize(folder.find_last_of('\\') + 1);         // the build folder
    return folder + "install\\";
}

// The manifest Windows reads when it starts the program: resource 1 of type RT_MANIFEST.
std::string ProgramManifest(const std::string& path) {
    const HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return {};
    std::string text;
    if (HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
        const HGLOBAL loaded = LoadResource(module, resource);
        const char* data = static_cast<const char*>(LockResource(loaded));
        if (data) text.assign(data, SizeofResource(module, resource));
    }
    FreeLibrary(module);
    return text;
}

std::vector<std::string> AllMatches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

class TVersionResource {
public:
    explicit TVersionResource(const std::string& path) {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        if (size == 0) return;
        FData.resize(size);
        if (!GetFileVersionInfoA(path.c_str(), 0, size, FData.data())) FData.clear();
    }
    bool Exists() const { return !FData.empty(); }

    const VS_FIXEDFILEINFO* Fixed() const {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(FData.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return nullptr;
        return static_cast<const VS_FIXEDFILEINFO*>(value);
    }
    // A string of the first language the resource lists, as Explorer's Properties show it.
    std::string String(const std::string& name) const {
        struct TTranslation { WORD Language, CodePage; };
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(FData.data(), "\\VarFileInfo\\Translation", &value, &length) || length < sizeof(TTranslation))
            return "<no translation>";
        const TTranslation* translation = static_cast<const TTranslation*>(value);
        char block[64];
        wsprintfA(block, "\\StringFileInfo\\%04x%04x\\", translation->Language, translation->CodePage);
        if (!VerQueryValueA(FData.data(), (block + name).c_str(), &value, &length)) return "<missing>";
        return std::string(static_cast<const char*>(value));
    }

private:
    std::vector<char> FData;
};

TEST(ProgramResources, EachProgramAsksForItsRightsAndNamesTheWindowsVersionsItKnowsWithoutDpiAwareness) {
    const std::set<std::string> vistaToEleven = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",   // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",   // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",   // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",   // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",   // 10 and 11
    };
    for (const TInstalledFile& file : InstalledFiles) {
        if (!file.ExecutionLevel) continue;
        SCOPED_TRACE(file.Name);
        const std::string manifest = ProgramManifest(InstallFolder() + file.Name);
        ASSERT_FALSE(manifest.empty()) << "no application manifest";
        EXPECT_EQ(std::vector<std::string>{file.ExecutionLevel},
                  AllMatches(manifest, R"re(<requestedExecutionLevel\s+level="([^"]*)")re"));
        EXPECT_EQ(std::vector<std::string>{"false"}, AllMatches(manifest, R"re(uiAccess="([^"]*)")re"));
        const std::vector<std::string> ids = AllMatches(manifest, R"re(<supportedOS\s+Id="([^"]*)")re");
        EXPECT_EQ(vistaToEleven, std::set<std::string>(ids.begin(), ids.end()));
        EXPECT_EQ(vistaToEleven.size(), ids.size());
        // Bitmap scaling keeps the windows' pixel layout; a DPI-aware program would be laid out anew.
        EXPECT_EQ(std::string::npos, manifest.find("dpiAware")) << manifest;
        // A version-6 common-controls dependency would give every control another look.
        EXPECT_EQ(std::string::npos, manifest.find("Common-Controls")) << manifest;
    }
}

TEST(ProgramResources, EveryFileCarriesTheProductVersionItsNameAndADescription) {
    for (const TInstalledFile& file : InstalledFiles) {
        SCOPED_TRACE(file.Name);
        const TVersionResource version(InstallFolder() + file.Name);
        ASSERT_TRUE(version.Exists()) << "no version resource";
        const VS_FIXEDFILEINFO* fixed = version.Fixed();
        ASSERT_NE(nullptr, fixed);
        // 3.0.6.0: major in the high word of MS, minor in its low word, then patch and build.
        EXPECT_EQ(0x00030000u, fixed->dwFileVersionMS);
        EXPECT_EQ(0x00060000u, fixed->dwFileVersionLS);
        EXPECT_EQ(0x00030000u, fixed->dwProductVersionMS);
        EXPECT_EQ(0x00060000u, fixed->dwProductVersionLS);
        EXPECT_EQ(file.ExecutionLevel ? static_cast<DWORD>(VFT_APP) : static_cast<DWORD>(VFT_DLL), fixed->dwFileType);
        EXPECT_EQ("3.0.6", version.String("FileVersion"));
        EXPECT_EQ("3.0.6", version.String("ProductVersion"));
        EXPECT_EQ("Sentinox", version.String("ProductName"));
        EXPECT_EQ(file.Name, version.String("OriginalFilename"));
        const std::string description = version.String("FileDescription");
        EXPECT_FALSE(description.empty() || description[0] == '<') << description;
    }
}

} // namespace

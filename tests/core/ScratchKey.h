// tests/core/ScratchKey.h -- a registry key of one test's own under HKCU\Software\SentinoxTests,
// deleted with everything below it afterwards
#pragma once
#include <windows.h>

#include <map>
#include <string>

#include "desktop/Registry.h"
#include "desktop/StringList.h"

// Each scratch key's path starts with this prefix.
inline const std::string ScratchRoot = "Software\\SentinoxTests";

class TScratchKey {
public:
    // The path joins the user text, the process id and a counter bumped at each construction, e.g.
    // "SystemScan.4242.3" for the third key made in process 4242, so no two keys of one process
    // share a path.
    explicit TScratchKey(const std::string& user = "AutoProtection")
        : FPath(ScratchRoot + "\\" + user + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++Counter())) {
        // FRegistry stays open on this key for the Write methods.
        FRegistry.OpenKey(FPath, true);
    }
    // Deletes through a fresh TRegistry, while FRegistry is still open on the key.
    ~TScratchKey() {
        TRegistry registry;
        registry.DeleteKey(FPath);
    }
    const std::string& Path() const noexcept { return FPath; }
    void Write(const std::string& name, const std::string& data) { FRegistry.WriteString(name, data); }
    void WriteExpand(const std::string& name, const std::string& data) { FRegistry.WriteExpandString(name, data); }
    void WriteNumber(const std::string& name, int value) { FRegistry.WriteInteger(name, value); }
    // An unopenable key gives an empty map, and any value whose type is not rdString reads as
    // "<number>".
    std::map<std::string, std::string> Values() {
        TRegistry registry(KEY_READ);
        std::map<std::string, std::string> values;
        if (!registry.OpenKeyReadOnly(FPath)) return values;
        TStringList names;
        registry.GetValueNames(names);
        for (int i = 0; i < names.Count(); ++i)
            values[names[i]] = registry.GetDataType(names[i]) == rdString ? registry.ReadString(names[i]) : "<number>";
        return values;
    }

private:
    // Function-local static shared by all instances of the process and never reset.
    static int& Counter() {
        static int counter = 0;
        return counter;
    }
    std::string FPath;
    TRegistry FRegistry;  // open on the scratch key
};


// desktop/IniText.h -- TIniText: an INI file's text as the profile functions read it, changed
// and written out again in the form they write it
//
// The form, as WritePrivateProfileStringA leaves a file: every section and key in its place in
// the file, blank lines dropped, each line trimmed and ended by CR LF, "key=value" with no blanks
// around "=", a line without "=" (a comment, say) kept as it stands, lines before the first
// section kept before it, a UTF-8 byte-order mark kept. Section and key names ignore ASCII letter
// case and keep the case they were first written in; of two sections of one name the first
// counts. The bytes are 8-bit text and pass through unchanged.
#pragma once
#include <optional>
#include <string>
#include <vector>

class TIniText {
public:
    explicit TIniText(const std::string& bytes = std::string());

    // The value of the key as it stands in the file; nullopt: no such key (or a line without "=").
    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    // Leading blanks of value go, as the profile functions drop them; a new key goes last in
    // its section, a new section last in the text.
    void SetValue(const std::string& section, const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& section, const std::string& key);   // false: no such key
    bool EraseSection(const std::string& section);                        // false: no such section

    std::string Text() const;

private:
    struct TLine {
        std::string Key;
        std::optional<std::string> Value;   // nullopt: a line without "="
    };
    struct TSection {
        std::optional<std::string> Name;    // nullopt: the lines before the first section
        std::vector<TLine> Lines;
    };
    TSection* FindSection(const std::string& name);
    const TSection* FindSection(const std::string& name) const;

    std::string FMark;   // a UTF-8 byte-order mark, or nothing
    std::vector<TSection> FSections;
};

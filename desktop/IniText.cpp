// desktop/IniText.cpp -- TIniText
#include "IniText.h"

#include <algorithm>

#include "SysUtils.h"

namespace {

// The three bytes that open a file carrying a UTF-8 byte-order mark; the constructor strips them
// and Text() writes them back first.
constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

// CR counts as a blank, so the CR of a CR LF ending is trimmed with the spaces. LF never is,
// because the constructor splits lines on it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// SetValue uses this for new values, so their trailing blanks stay. Values parsed from text are
// cut at both ends by Trimmed.
std::string WithoutLeadingBlanks(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    return text.substr(first);
}

} // namespace

TIniText::TIniText(const std::string& bytes) {
    size_t start = 0;
    // compare with a length of 3 also works on text shorter than three bytes: it just reports a
    // mismatch.
    if (bytes.compare(0, 3, Utf8Mark) == 0) {
        FMark = Utf8Mark;
        start = 3;
    }
    // The unnamed first section holds any lines before the first header. FSections is never empty,
    // so back() below always has a section.
    FSections.push_back({std::nullopt, {}});
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        // A last line without LF runs to the end of the text. For "a\nb" the lines are "a" (start
        // becomes 2) and then "b" (start becomes 4), and the loop stops.
        const std::string line = Trimmed(bytes.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        if (line[0] == '[') {
            // "[name]" and whatever follows the bracket; "[name" without one is a plain line.
            if (const size_t close = line.find(']'); close != std::string::npos) {
                // Text after the closing bracket is dropped: "[ Main ] x" gives the section
                // "Main".
                FSections.push_back({Trimmed(line.substr(1, close - 1)), {}});
                continue;
            }
        }
        // Only the first "=" splits the line: "a = b=c" gives key "a" and value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            FSections.back().Lines.push_back({line, std::nullopt});
        else
            FSections.back().Lines.push_back({Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1))});
    }
}

// The first match wins, so a later section of the same name stays in the text but is never read or
// changed.
TIniText::TSection* TIniText::FindSection(const std::string& name) {
    for (TSection& section : FSections)
        if (section.Name && SameTextAscii(*section.Name, name)) return &section;
    return nullptr;
}

const TIniText::TSection* TIniText::FindSection(const std::string& name) const {
    // The const overload reuses the non-const search, which changes nothing.
    return const_cast<TIniText*>(this)->FindSection(name);
}

std::optional<std::string> TIniText::Value(const std::string& section, const std::string& key) const {
    const TSection* found = FindSection(Trimmed(section));
    if (!found) return std::nullopt;
    const std::string name = Trimmed(key);
    for (const TLine& line : found->Lines)
        if (SameTextAscii(line.Key, name)) return line.Value;
    return std::nullopt;
}

void TIniText::SetValue(const std::string& section, const std::string& key, const std::string& value) {
    TSection* found = FindSection(Trimmed(section));
    if (!found) {
        FSections.push_back({Trimmed(section), {}});
        found = &FSections.back();
    }
    const std::string name = Trimmed(key);
    for (TLine& line : found->Lines) {
        if (SameTextAscii(line.Key, name)) {
            // An existing key keeps its case and place. A line without "=" whose whole text
            // matches the key gains a value this way.
            line.Value = WithoutLeadingBlanks(value);
            return;
        }
    }
    found->Lines.push_back({name, WithoutLeadingBlanks(value)});
}

bool TIniText::DeleteKey(const std::string& section, const std::string& key) {
    TSection* found = FindSection(Trimmed(section));
    if (!found) return false;
    const std::string name = Trimmed(key);
    const auto line = std::find_if(found->Lines.begin(), found->Lines.end(),
                                   [&](const TLine& l) { return SameTextAscii(l.Key, name); });
    if (line == found->Lines.end()) return false;
    found->Lines.erase(line);
    return true;
}

bool TIniText::EraseSection(const std::string& section) {
    TSection* found = FindSection(Trimmed(section));
    if (!found) return false;
    // Subtracting data() gives the index. Only the first section of that name goes.
    FSections.erase(FSections.begin() + (found - FSections.data()));
    return true;
}

std::string TIniText::Text() const {
    std::string text = FMark;
    for (const TSection& section : FSections) {
        // The unnamed section gets no header, and each line ends in CR LF whatever ending the
        // input used.
        if (section.Name) text += "[" + *section.Name + "]\r\n";
        for (const TLine& line : section.Lines) {
            text += line.Key;
            if (line.Value) text += "=" + *line.Value;
            text += "\r\n";
        }
    }
    return text;
}

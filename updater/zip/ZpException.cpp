// updater/zip/ZpException.cpp -- the message of a native error: its row's text, the component's name, the code
#include "ZpException.h"

#include "ZpBaseArchiver.h"
#include "ZpInternal.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

using zp::err::ByCode;

// The message table has 41 slots; the texts fill 0 to 32.
constexpr int MessageSlots = 41;

// Compares two texts in a way a static_assert can run: two nulls are equal, and a null never
// equals a text, so a row with no text cannot share an index with one that has text.
constexpr bool SameText(const char* a, const char* b) {
    if (!a || !b) return a == b;
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// RowOf indexes ByCode by the code itself, so row i must carry code i; the check fails the build
// if a row is moved.
constexpr bool RowsStandInCodeOrder() {
    for (size_t i = 0; i < std::size(ByCode); ++i)
        if (ByCode[i]->Code != static_cast<int>(i)) return false;
    return true;
}

// An index names one text: the failure event tells errors apart by it.
constexpr bool EachIndexHasOneText() {
    for (const zp::TZpError* a : ByCode) {
        // The index must lie in -1 to 40, and -1 must go together with a null text; a row with
        // index -1 and a text, or with index 5 and none, is rejected.
        if (a->MessageIndex < -1 || a->MessageIndex >= MessageSlots || (a->MessageIndex < 0) != (a->Text == nullptr))
            return false;
        for (const zp::TZpError* b : ByCode)
            if (a->MessageIndex == b->MessageIndex && !SameText(a->Text, b->Text)) return false;
    }
    return true;
}

static_assert(std::size(ByCode) == 61, "the codes run from 0 to 60");
static_assert(RowsStandInCodeOrder(), "ByCode lists the rows in code order");
static_assert(EachIndexHasOneText(), "rows of one message index carry one text");

// Codes below 0 or above 60 fall back to Unknown: RowOf(99) yields index 0 and "Unknown error".
const zp::TZpError& RowOf(int code) {
    return code >= 0 && code < static_cast<int>(std::size(ByCode)) ? *ByCode[code] : zp::err::Unknown;
}

} // namespace

int EZpException::MessageIndexOf(int code) { return RowOf(code).MessageIndex; }

std::string EZpException::MessageText(int index) {
    // The first row carrying the index gives its text; -1 matches the text-less rows but is
    // refused, so they never build a string from null.
    for (const zp::TZpError* row : ByCode)
        if (row->MessageIndex == index && index >= 0) return row->Text;
    return std::string();
}

std::string EZpException::Compose(int code, const std::string& componentName, const std::vector<TArg>& args) {
    // Codes 56 to 60 have no text of their own.
    const zp::TZpError& row = RowOf(code);
    // With no text of its own, code 57 reads "Unknown error", while its MessageIndex stays -1.
    std::string text = zp::internal::FormatText(row.Text ? row.Text : zp::err::Unknown.Text, args);
    if (!componentName.empty()) text = componentName + ": " + text;
    char digits[32];
    // The code is padded to five places and the spaces turned into zeros: code 35 becomes "   35",
    // then "00035", giving "Invalid archive file. - Native error: 00035" when no component is
    // named.
    std::snprintf(digits, sizeof digits, "%5d", code);
    std::string number = digits;
    for (char& c : number)
        if (c == ' ') c = '0';
    return text + " - Native error: " + number;
}

EZpException::EZpException(const zp::TZpError& error, const TZpBaseArchiver* archiver, const std::vector<TArg>& args)
    : EZpException(error.Code, archiver, args) {}

EZpException::EZpException(int code, const TZpBaseArchiver* archiver, const std::vector<TArg>& args)
    : std::runtime_error(Compose(code, archiver ? archiver->Name : std::string(), args)),
      FNativeCode(code), FMessageIndex(MessageIndexOf(code)) {}

EZpReadError::EZpReadError(int systemError)
    : std::runtime_error("Stream read error (system error " + std::to_string(systemError) + ")"), FSystemError(systemError) {}

// core/WriteFailures.cpp -- TWriteFailures
#include "core/WriteFailures.h"

#include "desktop/IniFile.h"
#include "desktop/SysUtils.h"

// Saves the telling in force and installs this step's own; the destructor restores it, so nested
// steps unwind like a stack.
TWriteFailures::TStep::TStep(TWriteFailures& failures, TWriteFailureTelling telling)
    : FFailures(failures), FOuterTelling(failures.FTelling) {
    FFailures.FTelling = telling;
    ++FFailures.FDepth;
}

TWriteFailures::TStep::~TStep() {
    FFailures.FTelling = FOuterTelling;
    // Only the outermost step's end clears the told names, so a later piece of work tells each
    // file anew.
    if (--FFailures.FDepth == 0) FFailures.FTold.clear();
}

bool TWriteFailures::Attempt(const TIniFile& file, const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const EIniFileError& error) {
        if (FTelling == TWriteFailureTelling::PassOn) throw;
        // insert reports a name not yet told; upper-casing keeps letter case from splitting one
        // file.
        if (FDepth == 0 || FTold.insert(UpperCaseAscii(file.FileName())).second) FTell(FTelling, error);
        return false;
    }
}

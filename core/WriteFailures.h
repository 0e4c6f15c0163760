// core/WriteFailures.h -- TWriteFailures: a per-user file that refuses a write is told to the
// user, once, and the work that wrote it goes on
//
// A scan, a decision, an Automatic Protection reaction or a page's button writes the lists
// and the settings file as it goes. When a file refuses (made immutable, held open without
// sharing by an anti-virus or a backup tool), the write is told and the work goes on with the
// next thing it has to do. How it is told is the innermost open step's choice: a box, a Home
// page line where no box fits (a silent scan), or passed on as the exception for the caller
// to word (the folder reaction's lines). Within the outermost step each file is told once.
// Outside every step each failure is told in a box.
#pragma once
#include <functional>
#include <set>
#include <string>

class EIniFileError;
class TIniFile;

enum class TWriteFailureTelling { Box, Line, PassOn };

class TWriteFailures {
public:
    // Shows one failure, as a box or as a Home page line.
    using TTell = std::function<void(TWriteFailureTelling telling, const EIniFileError& error)>;

    explicit TWriteFailures(TTell tell) : FTell(std::move(tell)) {}
    TWriteFailures(const TWriteFailures&) = delete;
    TWriteFailures& operator=(const TWriteFailures&) = delete;

    // One piece of work and how its failures are told, from construction to destruction.
    class TStep {
    public:
        TStep(TWriteFailures& failures, TWriteFailureTelling telling);
        ~TStep();
        TStep(const TStep&) = delete;
        TStep& operator=(const TStep&) = delete;

    private:
        TWriteFailures& FFailures;
        TWriteFailureTelling FOuterTelling;
    };

    // Runs write, which writes file. False when file refused (EIniFileError), told as the
    // innermost step says; PassOn throws it on. Any other exception passes untouched.
    bool Attempt(const TIniFile& file, const std::function<void()>& write);

private:
    TTell FTell;
    TWriteFailureTelling FTelling = TWriteFailureTelling::Box;
    int FDepth = 0;
    std::set<std::string> FTold;   // upper-cased names of the files told since the outermost step began
};

// updater/UpdaterUi.h -- TUpdaterUi: what the update cycle shows and asks, whoever shows it
//
// The window (Tmain) shows it on screen; the tests answer from a script.
#pragma once
#include <string>

class TZpUi;

// The five rows of the window, in the order the cycle reaches them.
enum class TUpdateStep { Check, Download, Replace, Restart, Finish };

class TUpdaterUi {
public:
    virtual void ShowStep(TUpdateStep step) = 0;
    virtual void ShowProgress(int totalSize, int readed) = 0;   // the archive download
    virtual void Tell(const std::string& text) = 0;             // a message with OK; returns once answered
    virtual TZpUi& ArchiveQuestions() = 0;                      // overwrite and item failure, asked by the engine
    virtual void CycleEnded() = 0;                              // nothing more comes: the window may close

protected:
    ~TUpdaterUi() = default;
};

// The dispatch run from the control file to the output file, with its status lines and the
// ways it ends. The window (or a test) is the host that shows what the run reports.
#pragma once

#include "dispatch/dovxbat.h"

#include <optional>
#include <string>

namespace dovxbat {

inline constexpr const char* AppTitle = "dovxw95i";
inline constexpr const char* MsgControlNotFound = "DovxW95b control file not found!";
inline constexpr const char* MsgParameterNotFound = "Parameter File not found!";
inline constexpr const char* MsgLoadNotFound = "Load file not found!";
inline constexpr const char* MsgPriceNotFound = "Price file not found!";
inline constexpr const char* MsgOutputExists = "DovxW95b output file exists! Overwrite?";

enum class MessageKind { Error, Warning, Information };

class RunHost {
public:
    virtual ~RunHost() = default;
    // A line added to the status list.
    virtual void status(const std::string& line) = 0;
    virtual void beep() = 0;
    // A message dialog with an OK button, titled with the application's title.
    virtual void message(MessageKind kind, const std::string& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool confirm(const std::string& text) = 0;
    // The save dialog for another output file name; nothing when it is cancelled.
    virtual std::optional<std::string> chooseOutputFile(const std::string& current) = 0;
};

enum class RunEnd {
    Complete, // the run went through to its end: the program ends by itself
    Stopped,  // a check or file failed: the program stops at once
    Waiting,  // the run ended early: the window stays open until it is closed
};

struct RunResult {
    RunEnd end = RunEnd::Complete;
    bool written = false;   // the output file was written
    std::string outputFile; // the file written (resolved against the current directory)
    Dispatch dispatch;
};

// The run as the program makes it at start: controlFile is the first command-line argument
// (empty when there is none). Relative names are taken from the current directory. runDate
// and runTime go to the output file; empty ones are taken from the clock.
RunResult Run(const std::string& controlFile, RunHost& host, std::string runDate = {},
              std::string runTime = {});

// The output file's date and time: MM/DD/YYYY and HH:MM:SS (24-hour), local time.
std::string DateText();
std::string TimeText();

} // namespace dovxbat

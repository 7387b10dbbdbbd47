// Test-only answers to the updater's panels and alerts ("--script FILE"), so
// that an end-to-end run needs nobody at the screen. One answer a line:
//   licence accept|decline [milliseconds]   the panel stays that long on screen first
//   query yes|no                            the next confirmation (a cancel request)
//   cancel LABEL-PREFIX                     press Cancel once the label starts so
//   shot PATH                               each alert is shown for a moment and photographed to PATH
// Alerts are answered "OK" and written to the standard output.
#pragma once

#include <deque>
#include <optional>
#include <string>

namespace zel {

class ScriptedAnswers {
public:
    struct Licence {
        bool accept = false;
        int showMilliseconds = 0;
    };

    // Throws std::runtime_error for an unreadable file or an unknown line.
    explicit ScriptedAnswers(const std::string& path);

    // The next answer; none when the script has no more (the run then declines).
    std::optional<Licence> NextLicence();
    std::optional<bool> NextQuery();
    // Empty when the script never presses Cancel.
    const std::string& CancelAt() const { return cancelAt_; }
    // Cancel is pressed once.
    void CancelPressed() { cancelAt_.clear(); }
    // Empty when alerts are not photographed.
    const std::string& ShotPath() const { return shotPath_; }

private:
    std::deque<Licence> licences_;
    std::deque<bool> queries_;
    std::string cancelAt_;
    std::string shotPath_;
};

} // namespace zel

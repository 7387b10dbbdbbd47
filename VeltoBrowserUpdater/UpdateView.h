// What the update procedure needs of its window and its panels. The AppKit
// main window implements it; tests drive the procedure through a fake.
#pragma once

#include "CFString.h"

#include <string>

namespace zel {

class UpdateView {
public:
    virtual ~UpdateView() = default;

    virtual void SetLabel(const CFString& text) = 0;
    virtual void EnableCancel(bool enabled) = 0;
    virtual void SetIndeterminate() = 0;
    // One step of the indeterminate bar's animation.
    virtual void StepIndeterminate() = 0;
    // A determinate bar from 0 to total.
    virtual void SetProgress(double value, double total) = 0;
    // Lets the window handle what is queued: repaints and the Cancel button.
    virtual void ProcessEvents() = 0;
    // True once the user confirmed a cancel request.
    virtual bool Canceled() const = 0;
    // The licence panel; true when the user accepted.
    virtual bool ShowLicence(const std::string& utf8Text) = 0;
    virtual void ErrorBox(const CFString& text) = 0;
    virtual void InformationBox(const CFString& title, const CFString& text) = 0;
};

// Shows the message, then that the update was cancelled (99, 18); the caller
// ends the run.
void Abort(UpdateView& view, const CFString& message);

} // namespace zel

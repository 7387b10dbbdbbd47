// IThreadProgress: how a job on a progress dialog's worker thread reports
// its status, failure and messages, and learns that the user cancelled. The
// job never touches a window.
#pragma once

#include "CString.h"
#include "Error.h"

class IThreadProgress {
public:
    virtual ~IThreadProgress() = default;
    // A copy of the messages collected so far.
    virtual zel::CError GetMessages() const = 0;
    virtual bool IsFailed() const = 0;
    // Puts a line at the front of the messages.
    virtual void AddMessage(const CString& text) = 0;
    virtual void SetFailed(bool failed) = 0;
    // Replaces the status line that the dialog shows.
    virtual void SetStatusText(const CString& text) = 0;
    // True once the user pressed Cancel.
    virtual bool IsCancelRequested() const = 0;
};

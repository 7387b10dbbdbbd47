// The error of a failed installer step: the text that the catching page shows
// to the user, usually a message-table text completed by FormatString.
#pragma once

#include "CFString.h"

class RuntimeError {
public:
    explicit RuntimeError(const CFString& message) : message_(message) {}
    const CFString& Message() const { return message_; }

private:
    CFString message_;
};

// The one way every command handler ends on a failure: zel::CAbort is
// silent, a zel::CError is shown as one box of its lines, a zel::CException
// or a standard exception by its text, anything else as a fixed text.
#pragma once

#include "CString.h"

#include <functional>

// Runs the body; false when it ended by an exception. message is then the
// box's text, empty for a silent end.
bool RunCommandBody(const std::function<void()>& body, CString& message);

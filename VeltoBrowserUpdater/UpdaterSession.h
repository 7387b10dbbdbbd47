// What the window and the licence panel share of this run. The Objective-C
// classes hold it by pointer: their method and instance-variable encodings
// cannot describe C++ classes.
#pragma once

#include "ScriptedAnswers.h"
#include "UpdateProcedure.h"

struct UpdaterSession {
    zel::UpdateEnvironment* environment = nullptr;
    // Test-only answers to the panels and alerts; null when a person answers.
    zel::ScriptedAnswers* script = nullptr;
};

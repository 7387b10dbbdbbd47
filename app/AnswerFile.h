// The prompt of a driven run: with KORVID_TEST=1 and KORVID_PROMPT_ANSWERS
// naming a text file, the program takes the answers to its questions and
// folder browser from that file instead of the user, so a test driver can
// run commands that ask. The file holds one answer per line, in UTF-8; it
// is read again at every question, so the driver may append lines while the
// program runs. Every box and browser shown is appended as one line to
// KORVID_PROMPT_LOG (default "prompt-log.txt"), line breaks as "\n". Error
// boxes stay real ones, for the driver to read and close.
#pragma once

#include "Prompt.h"

#include <memory>

// The answer-file prompt in a driven run, else the system's prompt.
std::unique_ptr<IPrompt> CreateProgramPrompt();

// A prompt over the given answer and log files.
std::unique_ptr<IPrompt> CreateAnswerFilePrompt(const CString& answers, const CString& log);

// The prompt of a driven run: with KORVID_TEST=1 in the environment the
// program takes its answers from a text file instead of the user, so a test
// driver can run commands that ask. The file (KORVID_PROMPT_ANSWERS, default
// "prompt-answers.txt" in the working folder) holds one answer per line, in
// UTF-8; it is read again at every question, so the driver may append lines
// while the program runs. Every box and browser shown is appended as one
// line to KORVID_PROMPT_LOG (default "prompt-log.txt"), line breaks as "\n";
// so is every error box, which is then not shown.
#pragma once

#include "Prompt.h"

#include <memory>

// The answer-file prompt when KORVID_TEST is "1", else the system's prompt.
std::unique_ptr<IPrompt> CreateProgramPrompt();

// A prompt over the given answer and log files.
std::unique_ptr<IPrompt> CreateAnswerFilePrompt(const CString& answers, const CString& log);

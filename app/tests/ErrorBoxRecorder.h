// Collects the texts of the error boxes shown while it lives, instead of showing them.
#pragma once

#include "ErrorBox.h"

#include <vector>

class ErrorBoxRecorder {
public:
    ErrorBoxRecorder()
    {
        previous_ = SetErrorBoxHandler([this](HWND, const CString& text) { texts.push_back(text); });
    }
    ~ErrorBoxRecorder() { SetErrorBoxHandler(previous_); }
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    std::vector<CString> texts;

private:
    ErrorBoxHandler previous_;
};

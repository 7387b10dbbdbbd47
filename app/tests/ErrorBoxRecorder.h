// Collects the texts of the error boxes shown while it lives, instead of showing them.
#pragma once

#include "ErrorBox.h"

#include <vector>

class ErrorBoxRecorder {
public:
    ErrorBoxRecorder()
    {
        previous_ = SetErrorBoxHandler([this](HWND owner, const CString& text) {
            texts.push_back(text);
            owners.push_back(owner);
        });
    }
    ~ErrorBoxRecorder() { SetErrorBoxHandler(previous_); }
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    std::vector<CString> texts;
    std::vector<HWND> owners;

private:
    ErrorBoxHandler previous_;
};

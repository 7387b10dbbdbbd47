// The fixed catch ladder of the application's handlers: what an escaped
// exception says, and the one error box that shows it.
#pragma once

#include "CString.h"

#include <windows.h>

#include <exception>
#include <functional>

// The text of an exception: a message exception's message, a standard
// exception's text, or "An unexpected exception occurred.". An error list
// gives its joined lines; a silent abort gives an empty text.
CString ExceptionText(const std::exception_ptr& exception);

// A box with the owner (null for none), no caption and the error icon.
void ShowErrorBox(HWND owner, const CString& text);

// Where ShowErrorBox's boxes go instead while set (tests record them); the
// previous handler is returned.
using ErrorBoxHandler = std::function<void(HWND owner, const CString& text)>;
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);

// Shows the exception as the command ladder does: a silent abort not at
// all, anything else as its text in one error box. For handlers' catch (...)
// blocks.
void ShowException(HWND owner, const std::exception_ptr& exception);

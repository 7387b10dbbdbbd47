// The one catch ladder of the storage operations and the tree documents: the
// reason goes to the front of the caller's list, then the operation's context
// line. Only the documents' XML calls raise COM errors.
#pragma once

#include "ComError.h"
#include "Error.h"

#include <exception>

// Runs body (which raises on failure; zel::CAbort when its reason is already
// in the list). False when it failed, with context (when given) at the front.
template <class Body>
bool RunStorageStep(zel::CError& errors, const wchar_t* context, Body&& body)
{
    try {
        body();
        return true;
    } catch (const _com_error& e) {
        errors.AddHead(e.Description());
    } catch (const zel::CException& e) {
        errors.AddHead(e.Message());
    } catch (const zel::CAbort&) {
    } catch (const std::exception& e) {
        errors.AddHead(CString(e.what()));
    } catch (...) {
        errors.AddHead(L"An unexpected exception occurred.");
    }
    if (context) errors.AddHead(context);
    return false;
}

// Ends the enclosing storage step when a called operation failed; its lines
// are already in the list.
inline void Require(bool succeeded)
{
    if (!succeeded) throw zel::CAbort();
}

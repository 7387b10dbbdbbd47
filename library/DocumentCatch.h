// The catch ladder of the tree documents' writers and readers: COM errors
// first, then the storage ladder's kinds.
#pragma once

#include "ComError.h"
#include "Error.h"

#include <exception>

template <class Body>
bool RunDocumentStep(zel::CError& errors, const wchar_t* context, Body&& body)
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

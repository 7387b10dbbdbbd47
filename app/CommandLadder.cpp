/*
 * Runs one command body and turns how it ended into a result flag and the text of a message.
 */
#include "CommandLadder.h"

#include "Error.h"

#include <exception>

bool RunCommandBody(const std::function<void()>& body, CString& message)
{
    // Cleared first, so a success or a zel::CAbort leaves it empty, which the caller takes as
    // nothing to show.
    message.Empty();
    try {
        body();
        return true;
    } catch (const zel::CAbort&) {
    } catch (const zel::CError& errors) {
        message = errors.GetText();
    } catch (const zel::CException& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = CString(e.what());
    } catch (...) {
        message = L"An unexpected exception occurred.";
    }
    return false;
}

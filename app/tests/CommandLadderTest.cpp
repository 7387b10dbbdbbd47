/*
 * Checks RunCommandBody, which runs a command's body and returns whether it completed. It sets
 * message by what the body threw: empty for success or an abort, the lines of a CError joined by
 * blank lines, the text of a CException or a standard exception, and one fixed text for anything
 * else.
 */
#include "CommandLadder.h"

#include "Error.h"

#include "CStringPrint.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(CommandLadder, EachFailureKindGetsItsText)
{
    struct Case {
        std::function<void()> body;
        bool completed;
        const wchar_t* message;
    };
    zel::CError lines;
    lines.AddTail(L"Failed to move file.");
    lines.AddTail(L"kick.wav");
    const Case cases[] = {
        {[] {}, true, L""},
        {[] { throw zel::CAbort(); }, false, L""},
        {[lines] { throw lines; }, false, L"Failed to move file.\n\nkick.wav"},
        {[] { throw zel::CException(L"A folder with the same name is already registered."); }, false,
         L"A folder with the same name is already registered."},
        {[] { throw std::runtime_error("bad"); }, false, L"bad"},
        {[] { throw 42; }, false, L"An unexpected exception occurred."},
    };
    for (const Case& c : cases) {
        // Preset to a value no case expects, so even completion and abort must overwrite it with
        // an empty text.
        CString message = L"left over";
        EXPECT_EQ(c.completed, RunCommandBody(c.body, message));
        EXPECT_EQ(CString(c.message), message);
    }
}

} // namespace

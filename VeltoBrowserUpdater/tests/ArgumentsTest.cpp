/*
 * Checks zel::ParseArguments against a table of command lines, each case giving the arguments,
 * whether a result comes back, and the status, code and language expected then. The table shows
 * that a later status=, r= or lang= replaces an earlier one and that the upper-case keys and the
 * leading dash argument change nothing. It also shows that a status of 3 or an empty, non-numeric,
 * overlong or partly numeric status gives no result, as does a missing or empty r=, even when a
 * valid value follows.
 */
#include "Arguments.h"

#include <gtest/gtest.h>

TEST(ArgumentsTest, TheCommandLineTable)
{
    struct Case {
        std::vector<std::string> arguments;
        bool runs;
        int status;
        const char* code;
        const char* language;
    } cases[] = {
        {{"r=abc", "status=2", "lang=en"}, true, 2, "abc", "en"},
        {{"status=1", "status=2", "r=x"}, true, 2, "x", ""},
        {{"status=1", "r=x", "lang=fr"}, true, 1, "x", "fr"},
        {{"-NSDocumentRevisionsDebugMode", "status=1", "r=x", "lang=jp", "lang=en", "r=y"}, true, 1, "y", "en"},
        {{"STATUS=1", "status=1", "R=q", "r=x"}, true, 1, "x", ""},
        {{"status=3", "r=x"}, false, 0, "", ""},
        {{"status=1"}, false, 0, "", ""},
        {{"status=one", "r=x"}, false, 0, "", ""},
        {{"status=one", "status=1", "r=x"}, false, 0, "", ""},
        {{"status=1x", "r=x"}, false, 0, "", ""},
        {{"status=", "r=x"}, false, 0, "", ""},
        {{"r=x"}, false, 0, "", ""},
        {{"status=1", "r="}, false, 0, "", ""},
        {{"status=99999999999", "r=x"}, false, 0, "", ""},
        {{}, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        // The arguments joined by spaces, streamed with each failure to tell which case broke.
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        std::optional<zel::UpdateArguments> parsed = zel::ParseArguments(c.arguments);
        // ASSERT ends the whole test on a mismatch, since the field checks below would be
        // meaningless for that case.
        ASSERT_EQ(c.runs, parsed.has_value()) << shown;
        if (!parsed)
            continue;
        EXPECT_EQ(c.status, parsed->status) << shown;
        EXPECT_EQ(c.code, parsed->code) << shown;
        EXPECT_EQ(CFString(c.language), parsed->language) << shown;
    }
}

/*
 * Tests ParseAdvertList against one table of cases. Each case's bytes are parsed against
 * STORE_HOST into a fresh list, and the test checks the return value, the interval in milliseconds
 * and the (image, link) pairs kept in document order. The cases cover which documents parse, how
 * interval text maps to milliseconds, and which items are dropped.
 */
#include "AdvertList.h"
#include "CStringPrint.h"
#include "ComApartment.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Items linking to this host are kept: the cases accept a link with no port as well as one with
// port 8080.
const wchar_t STORE_HOST[] = L"www.store.test:8080";

std::string Item(const std::string& image, const std::string& link)
{
    return "<item image=\"" + image + "\" link=\"" + link + "\"/>";
}

std::string Banner(const std::string& interval, const std::string& items)
{
    return "<banner interval=\"" + interval + "\">" + items + "</banner>";
}

// The one valid item most cases use, next to the pair it should parse to.
const std::string A = Item("http://img.test/a.png", "http://www.store.test/a");
using Items = std::vector<std::pair<CString, CString>>;
const Items ONLY_A = {{L"http://img.test/a.png", L"http://www.store.test/a"}};

TEST(AdvertListTest, ParsesTheFirstBannerAndKeepsOnlyWebItemsLinkingToTheStore)
{
    std::string many;
    Items fifty;
    // 51 items are served but only the first 50 are expected, so the parser keeps at most 50.
    for (int i = 0; i < 51; ++i) {
        const std::string n = std::to_string(i);
        many += Item("http://img.test/" + n + ".png", "http://www.store.test/" + n);
        if (i < 50) fifty.push_back({CString(("http://img.test/" + n + ".png").c_str()), CString(("http://www.store.test/" + n).c_str())});
    }
    // The interval is expected in milliseconds: "3" gives 3000. "2147483" gives 2147483000, the
    // largest whole-second value not above 0x7FFFFFFF. "2147484" would give 2147484000 and is
    // clamped to 0x7FFFFFFF, as is the 20-digit number. Non-numbers, trailing letters, negatives
    // and zero give 0.
    const struct {
        const char* name;
        std::string bytes;
        bool parsed;
        int interval;
        Items items;
    } cases[] = {
        // "検索ソ表" in Shift-JIS; the last two end in the byte of a backslash.
        {"Japanese text in code page 932", "<!-- \x8c\x9f\x8d\xf5 -->" +
             Banner("10", Item("http://img.test/a.png", "http://www.store.test/\x8c\x9f\x8d\xf5\x83\x5c\x95\x5c")),
         true, 10000, {{L"http://img.test/a.png", L"http://www.store.test/\u691c\u7d22\u30bd\u8868"}}},
        {"no banner", "<other interval=\"10\">" + A + "</other>", false, 0, {}},
        {"banner below another element", "<x>" + Banner("10", A) + "</x>", false, 0, {}},
        {"not XML", Banner("10", A) + "<banner", false, 0, {}},
        {"a DOCTYPE", "<!DOCTYPE doc [<!ENTITY e \"x\">]>" + Banner("10", A), false, 0, {}},
        {"the first banner counts", Banner("3", A) + Banner("4", Item("http://img.test/b.png", "http://www.store.test/b")),
         true, 3000, ONLY_A},
        {"interval missing", "<banner>" + A + "</banner>", true, 0, ONLY_A},
        {"interval abc", Banner("abc", A), true, 0, ONLY_A},
        {"interval 10abc", Banner("10abc", A), true, 0, ONLY_A},
        {"interval huge", Banner("99999999999999999999", A), true, 0x7FFFFFFF, ONLY_A},
        {"interval past the timer's limit", Banner("2147484", A), true, 0x7FFFFFFF, ONLY_A},
        {"interval at the timer's limit", Banner("2147483", A), true, 2147483000, ONLY_A},
        {"interval negative", Banner("-5", A), true, 0, ONLY_A},
        {"interval zero", Banner("0", A), true, 0, ONLY_A},
        {"schemes in capitals", Banner("1", Item("HTTP://img.test/a.png", "HTTPS://WWW.STORE.TEST:8080/a")), true, 1000,
         {{L"HTTP://img.test/a.png", L"HTTPS://WWW.STORE.TEST:8080/a"}}},
        {"file and javascript links, a file picture",
         Banner("1", Item("http://img.test/1.png", "file:///C:/windows/win.ini") +
                         Item("http://img.test/2.png", "javascript:alert(1)") +
                         Item("file:///C:/a.png", "http://www.store.test/3") + A),
         true, 1000, ONLY_A},
        {"foreign hosts",
         Banner("1", Item("http://img.test/1.png", "http://elsewhere.test/") +
                         Item("http://img.test/2.png", "http://www.store.test@elsewhere.test/") +
                         Item("http://img.test/3.png", "http://elsewhere.test\\@www.store.test/") +
                         Item("http://img.test/4.png", "http://www.store.test.elsewhere.test/") +
                         Item("http://img.test/5.png", "http://www.store.test:x/") +
                         Item("http://img.test/6.png", "http:// www.store.test/") + A),
         true, 1000, ONLY_A},
        {"empty or missing image, empty link",
         Banner("1", Item("", "http://www.store.test/1") + "<item link=\"http://www.store.test/2\"/>" +
                         Item("http://img.test/3.png", "") + A),
         true, 1000, ONLY_A},
        {"document order, other content ignored",
         Banner("1", Item("http://img.test/c.png", "http://www.store.test/c") + "<note>x</note>" +
                         Item("http://img.test/a.png", "http://www.store.test/a") + "text" +
                         Item("http://img.test/b.png", "http://www.store.test/b")),
         true, 1000,
         {{L"http://img.test/c.png", L"http://www.store.test/c"},
          {L"http://img.test/a.png", L"http://www.store.test/a"},
          {L"http://img.test/b.png", L"http://www.store.test/b"}}},
        {"51 items", Banner("1", many), true, 1000, fifty},
    };
    // The parser runs inside a COM apartment that is held for the whole loop.
    ComApartment com;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAdvertList list;
        // No case expects 77, so each case shows that the parser sets the interval itself, to 0
        // even where parsing fails.
        list.interval = 77;
        EXPECT_EQ(c.parsed, ParseAdvertList(c.bytes, STORE_HOST, list));
        EXPECT_EQ(c.interval, list.interval);
        Items items;
        // Copying to pairs lets the whole list be compared in one EXPECT and printed when it
        // differs.
        for (const CAdvertItem& item : list.items) items.push_back({item.image, item.link});
        EXPECT_EQ(c.items, items);
    }
}

} // namespace

/*
 * Checks COrdinalSort against a reference order: a stable sort of indices that compares texts by
 * their UTF-16 code units as unsigned 16-bit values. The inputs are hand-picked tricky names,
 * random sets of several sizes sorted by one reused sorter, and many equal texts.
 * CompareCodeUnits' result is also checked on pairs. Each sort check passes the texts to Take,
 * then compares the index order from Sort with the reference.
 */
#include "OrdinalSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// The order the sort must give, by a plain stable sort of code units.
std::vector<uint32_t> Expected(const Texts& texts)
{
    std::vector<uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps equal texts in ascending index order, which the tested sort must match
    // exactly.
    std::stable_sort(order.begin(), order.end(), [&texts](uint32_t a, uint32_t b) {
        const std::wstring& x = texts[a];
        const std::wstring& y = texts[b];
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](wchar_t p, wchar_t q) {
            // The uint16_t cast orders by unit value alone, so 0xFFFF sorts after 0xD800 and 'B'
            // (0x42) before 'a' (0x61).
            return static_cast<uint16_t>(p) < static_cast<uint16_t>(q);
        });
    });
    return order;
}

std::vector<uint32_t> Sorted(COrdinalSort& sort, const Texts& texts)
{
    // The views point into texts, which stays alive until Sort returns here.
    sort.Take(texts.size(), [&texts](size_t i) { return std::wstring_view(texts[i]); });
    return sort.Sort();
}

std::string Shown(const Texts& texts, const std::vector<uint32_t>& order)
{
    std::string shown;
    for (uint32_t i : order) {
        shown += "[";
        for (wchar_t c : texts[i]) shown += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "\\u" + std::to_string(static_cast<unsigned>(c));
        shown += "]";
    }
    return shown;
}

// Texts of 0 to 12 units from a few letters, with 0 and 0xFFFF among them,
// so that many share heads, prefixes and whole texts.
Texts RandomTexts(size_t count, unsigned seed)
{
    static const wchar_t UNITS[] = {L'\0', L'a', L'b', L'B', L'1', L' ', L'\xE9', L'\xFFFF'};
    std::mt19937 random(seed);
    Texts texts;
    for (size_t i = 0; i < count; ++i) {
        // Length is 0 to 12 from random() % 13; the loop below then draws each unit from the eight
        // above.
        std::wstring text(random() % 13, L'a');
        for (wchar_t& c : text) c = UNITS[random() % 8];
        texts.push_back(text);
    }
    return texts;
}

} // namespace

TEST(OrdinalSortTest, OrdersLikeAStableSortOfCodeUnits)
{
    const Texts tricky = {
        std::wstring(L"\0", 1), std::wstring(L"\0\0\0\0\0", 5), std::wstring(L"\0\0\0\0", 4),
        L"b.wav", L"B.wav", L"a.wav", L"A.wav", L"", L"\xE9.wav", L"e.wav", L"E.wav", L"\xC9.wav",
        L"10.wav", L"9.wav", L"1.wav", L"01.wav", L"_a.wav", L"-a.wav", L" a.wav", L"~a.wav", L"a b.wav",
        L"abc", L"abcd", L"abcde", std::wstring(L"abcd\0e", 6), L"abcd", std::wstring(L"abc\0", 4), std::wstring(L"abcd\0", 5), L"ab", L"", L"abcdefgh", L"abcdefg",
        L"abcdefghi", L"abcdefgh", L"\xFFFF", L"\xD83D\xDE00.wav", L"\xFF21.wav", L"z\xFFFF\xFFFF\xFFFF\xFFFF",
        L"z\xFFFF\xFFFF\xFFFF", L"kick 01.wav", L"Kick 01.wav", L"kick 01.WAV", L"kick 1.wav", L"kick_01.wav",
    };
    COrdinalSort sort;
    const std::vector<uint32_t> expected = Expected(tricky);
    // Comparing the shown texts first gives a readable failure. Equal texts print alike, so the
    // index check below is still needed to catch equal texts out of index order.
    EXPECT_EQ(Shown(tricky, expected), Shown(tricky, Sorted(sort, tricky)));
    EXPECT_EQ(expected, Sorted(sort, tricky));
}

TEST(OrdinalSortTest, ManyTextsAcrossRangesAndAgainWithItsMemory)
{
    COrdinalSort sort;
    // One sorter runs over all sizes, including 1 and 0, then a large set again. Memory kept from
    // earlier runs must not change later results.
    for (const auto& [count, seed] : {std::pair<size_t, unsigned>{40000, 1}, {5000, 2}, {1, 3}, {0, 4}, {30000, 5}}) {
        const Texts texts = RandomTexts(count, seed);
        EXPECT_EQ(Expected(texts), Sorted(sort, texts)) << count << " texts";
    }
}

TEST(OrdinalSortTest, EqualTextsKeepTheirIndexOrder)
{
    Texts texts(20000, L"same name.wav");
    // Index 7 differs, and all other texts are equal, so they must come out in ascending index
    // order.
    texts[7] = L"other.wav";
    COrdinalSort sort;
    EXPECT_EQ(Expected(texts), Sorted(sort, texts));
}

TEST(OrdinalSortTest, CompareCodeUnits)
{
    struct {
        const wchar_t* x;
        const wchar_t* y;
        int order;
    } cases[] = {
        {L"", L"", 0}, {L"", L"a", -1}, {L"a", L"", 1}, {L"ab", L"abc", -1}, {L"B", L"a", -1},
        {L"a", L"\xE9", -1}, {L"\xFFFF", L"\xD800", 1}, {L"abc", L"abc", 0},
    };
    for (const auto& c : cases) {
        // The expected sign is compared exactly, so the function must return -1, 0 or 1, not just
        // any negative or positive value.
        const std::wstring x = c.x, y = c.y;
        EXPECT_EQ(c.order, CompareCodeUnits(x.data(), x.size(), y.data(), y.size())) << c.order;
    }
}

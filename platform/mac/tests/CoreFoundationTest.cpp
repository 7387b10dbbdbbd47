/*
 * Exercises CoreFoundation strings: comparison and search with and without case, conversion
 * between UTF-8 and MacJapanese, rejection of malformed bytes and unmappable characters, buffer
 * limits, trimming and number parsing. Text owns a mutable CFString filled from UTF-8, and Bytes
 * converts a string back to NUL-terminated bytes.
 */
#include <CoreFoundation/CoreFoundation.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// An owned string made from UTF-8.
struct Text {
    // Created empty and mutable, then filled, so the same type also serves CFStringTrimWhitespace;
    // the destructor releases it.
    explicit Text(const char* utf8) : ref(CFStringCreateMutable(kCFAllocatorDefault, 0))
    {
        CFStringAppendCString(ref, utf8, kCFStringEncodingUTF8);
    }
    ~Text() { CFRelease(ref); }
    CFMutableStringRef ref;
};

std::string Bytes(CFStringRef text, CFStringEncoding encoding)
{
    char buffer[256];
    // "<failed>" marks a conversion that had no mapping or did not fit in 256 bytes, so tests can
    // compare it as text.
    return CFStringGetCString(text, buffer, sizeof buffer, encoding) ? buffer : "<failed>";
}

} // namespace

TEST(CoreFoundationTest, CaseInsensitiveComparisonAndSearch)
{
    // In the first two rows, exact comparison sorts the first string after the second, and
    // ignoring case makes them equal.
    struct Case {
        const char* a;
        const char* b;
        CFComparisonResult exact;
        CFComparisonResult ignoringCase;
    } cases[] = {
        {"abc", "ABC", kCFCompareGreaterThan, kCFCompareEqualTo},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", kCFCompareGreaterThan, kCFCompareEqualTo},
        {"a", "b", kCFCompareLessThan, kCFCompareLessThan},
        {"", "", kCFCompareEqualTo, kCFCompareEqualTo},
    };
    for (const Case& c : cases) {
        Text a(c.a), b(c.b);
        EXPECT_EQ(c.exact, CFStringCompare(a.ref, b.ref, 0)) << c.a;
        EXPECT_EQ(c.ignoringCase, CFStringCompare(a.ref, b.ref, kCFCompareCaseInsensitive)) << c.a;
    }
    Text text("xxABcab"), pattern("ab");
    CFRange found;
    // The range 3..6 ("Bcab") leaves out the "AB" at 2, so the match is the "ab" at 5, given as an
    // index into the whole string.
    ASSERT_TRUE(CFStringFindWithOptions(text.ref, pattern.ref, CFRangeMake(3, 4), kCFCompareCaseInsensitive, &found));
    EXPECT_EQ(5, found.location);
    EXPECT_EQ(2, CFStringFind(text.ref, pattern.ref, kCFCompareCaseInsensitive).location);
    // An empty pattern finds nothing rather than matching at 0.
    EXPECT_EQ(kCFNotFound, CFStringFind(text.ref, Text("").ref, 0).location);
}

TEST(CoreFoundationTest, EncodingsRoundTripAndRejectBadInput)
{
    ASSERT_TRUE(CFStringIsEncodingAvailable(kCFStringEncodingMacJapanese));
    const char sjis[] = "\x93\xFA\x96\x7B" "a"; // "日本a"
    CFStringRef decoded = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const uint8_t*>(sjis), 5,
                                                  kCFStringEncodingMacJapanese, false);
    ASSERT_NE(nullptr, decoded);
    // Five bytes decode to three characters: the two 2-byte sequences and the "a".
    EXPECT_EQ(3, CFStringGetLength(decoded));
    EXPECT_EQ("\xE6\x97\xA5\xE6\x9C\xAC" "a", Bytes(decoded, kCFStringEncodingUTF8));
    EXPECT_EQ(sjis, Bytes(decoded, kCFStringEncodingMacJapanese));
    CFRelease(decoded);

    const uint8_t circledOne[] = {0x87, 0x40};
    decoded = CFStringCreateWithBytes(kCFAllocatorDefault, circledOne, 2, kCFStringEncodingMacJapanese, false);
    ASSERT_NE(nullptr, decoded);
    EXPECT_EQ("\xE2\x91\xA0", Bytes(decoded, kCFStringEncodingUTF8));
    CFRelease(decoded);

    const uint8_t broken[] = {0x81, 0x20};
    // Malformed input yields null instead of a string with replacement characters, both for a bad
    // 2-byte sequence and for UTF-8 cut off mid-character.
    EXPECT_EQ(nullptr, CFStringCreateWithBytes(kCFAllocatorDefault, broken, 2, kCFStringEncodingMacJapanese, false));
    const uint8_t truncated[] = {'a', 0xE6, 0x97};
    EXPECT_EQ(nullptr, CFStringCreateWithBytes(kCFAllocatorDefault, truncated, 3, kCFStringEncodingUTF8, false));
    EXPECT_EQ("<failed>", Bytes(Text("\xF0\x9F\x98\x80").ref, kCFStringEncodingMacJapanese)); // no such character

    char small[4];
    // The buffer size counts the terminating NUL: four bytes hold "abc" but not "abcd".
    EXPECT_FALSE(CFStringGetCString(Text("abcd").ref, small, sizeof small, kCFStringEncodingUTF8));
    EXPECT_TRUE(CFStringGetCString(Text("abc").ref, small, sizeof small, kCFStringEncodingUTF8));
}

TEST(CoreFoundationTest, TrimAndNumbers)
{
    Text text("\xE2\x80\x83 \t12 \xE3\x80\x80\n");
    CFStringTrimWhitespace(text.ref);
    EXPECT_EQ("12", Bytes(text.ref, kCFStringEncodingUTF8));
    EXPECT_EQ(12, CFStringGetIntValue(text.ref));
    EXPECT_EQ(-3, CFStringGetIntValue(Text(" -3x").ref));
    EXPECT_EQ(0, CFStringGetIntValue(Text("x3").ref));
    EXPECT_DOUBLE_EQ(-0.5, CFStringGetDoubleValue(Text("-0.5e0z").ref));
}

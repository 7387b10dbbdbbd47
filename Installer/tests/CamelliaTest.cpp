/*
 * Checks the 256-bit Camellia class against a published known answer in both directions. It also
 * checks that Blocks refuses any length that isn't a whole number of 16-byte blocks.
 */
#include "Camellia.h"

#include <cstring>

#include <gtest/gtest.h>

// RFC 3713, appendix A: the 256-bit key example.
TEST(CamelliaTest, Rfc3713KnownAnswer)
{
    const uint8_t key[32] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10,
                             0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    const uint8_t plain[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
    const uint8_t cipher[16] = {0x9a, 0xcc, 0x23, 0x7d, 0xff, 0x16, 0xd7, 0x6c, 0x20, 0xef, 0x7c, 0x91, 0x9e, 0x3a, 0x75, 0x09};

    // Two equal blocks: ECB gives two equal results, nothing chains.
    uint8_t data[32];
    std::memcpy(data, cipher, 16);
    std::memcpy(data + 16, cipher, 16);
    // false decrypts; each 16-byte block is handled on its own.
    CCamellia256(key, false).Blocks(data, sizeof data);
    EXPECT_EQ(0, std::memcmp(data, plain, 16));
    EXPECT_EQ(0, std::memcmp(data + 16, plain, 16));

    // true encrypts, turning the first block back into the known cipher text.
    CCamellia256(key, true).Blocks(data, 16);
    EXPECT_EQ(0, std::memcmp(data, cipher, 16));
}

TEST(CamelliaTest, PartialBlockIsRefused)
{
    uint8_t key[32] = {};
    uint8_t data[20] = {};
    // 20 bytes is one block plus 4, and the whole call throws.
    EXPECT_THROW(CCamellia256(key, false).Blocks(data, sizeof data), std::invalid_argument);
}

/*
 * Checks BitBuffer, a cursor over bits that reads and writes little-endian fields starting at any
 * bit. Byte runs are copied out aligned or shifted, and writes change only the bits of their
 * field. An overrun throws BufferOverrun and leaves the cursor where it was. Open loads a whole
 * file or just its first bytes, and fails when the file is too short or missing.
 */
#include "BitBuffer.h"

#include <cstdlib>

#include <unistd.h>

#include <gtest/gtest.h>

TEST(BitBufferTest, ReadsLittleEndianFieldsAtAnyBit)
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03};
    BitBuffer b(0);
    b.Load(bytes, 3);
    // 24 bits from bit 0: byte 0 is the least significant, giving 0x030201.
    EXPECT_EQ(3u * 65536 + 2 * 256 + 1, b.Read(24));
    b.Seek(0, 0);
    EXPECT_EQ(1u, b.Read(4));
    // Bits 4 to 11: the high nibble of 0x01 (0) and the low nibble of 0x02 (2) shifted up give
    // 0x20.
    EXPECT_EQ(0x20u, b.Read(8));
    // Tell counts bits, not bytes.
    EXPECT_EQ(4u + 8, b.Tell());
}

TEST(BitBufferTest, OverrunsThrowAndLeaveTheCursor)
{
    const uint8_t bytes[] = {0xFF, 0xFF};
    BitBuffer b(0);
    b.Load(bytes, 2);
    // This puts the cursor at the end of the two bytes, so any read of nonzero width overruns.
    b.Seek(0, 2);
    EXPECT_THROW(b.Read(8), BitBuffer::BufferOverrun);
    // A zero-width read at the end still succeeds and returns 0.
    EXPECT_EQ(0u, b.Read(0));
    b.Seek(4, 0);
    uint8_t out[2] = {};
    // 16 bits from bit 4 need bits 4 to 19 of a 16-bit buffer.
    EXPECT_THROW(b.Read(16, out), BitBuffer::BufferOverrun);
    // The unaligned run stored the whole byte it could read before the overrun.
    EXPECT_EQ(0xFF, out[0]);
    b.Seek(8, 0);
    // A failed write changes neither the cursor nor the bytes: bit 8 still reads 0xFF.
    EXPECT_THROW(b.Write(16, int64_t(0)), BitBuffer::BufferOverrun);
    EXPECT_EQ(8u, b.Tell());
    EXPECT_EQ(0xFFu, b.Read(8));
}

TEST(BitBufferTest, ByteRunsAlignedAndUnaligned)
{
    uint8_t bytes[17];
    for (int i = 0; i < 17; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 1);
    BitBuffer b(0);
    b.Load(bytes, 17);
    uint8_t out[17] = {};
    b.Read(128, out);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], out[i]);

    // 12 bits from bit 4: one whole byte and the low 4 bits of the next.
    b.Seek(4, 0);
    b.Read(12, out);
    EXPECT_EQ(static_cast<uint8_t>((bytes[0] >> 4) | (bytes[1] << 4)), out[0]);
    EXPECT_EQ((bytes[1] >> 4) & 0x0F, out[1]);
}

TEST(BitBufferTest, WritesOnlyTheFieldsBits)
{
    BitBuffer b(16);
    b.Seek(0, 0);
    b.Write(8, int64_t(0xFF));
    b.Write(8, int64_t(0xFF));
    b.Seek(6, 0);
    // The 3-bit field crosses a byte border: 5 is 101 in binary, so bit 6 gets 1, bit 7 gets 0 and
    // bit 8 gets 1, and every other bit keeps its 1.
    b.Write(3, int64_t(5));
    b.Seek(0, 0);
    EXPECT_EQ(0x7Fu, b.Read(8));   // bit 6 set, bit 7 cleared
    EXPECT_EQ(0xFFu, b.Read(8));   // bit 0 of the second byte set
}

TEST(BitBufferTest, SixtyFourBitFieldsRoundTrip)
{
    BitBuffer b(72);
    b.Seek(3, 0);
    // From bit 3, a 64-bit field spans nine bytes, hence the 72-bit buffer.
    b.Write(64, int64_t(0x0123456789ABCDEFll));
    b.Seek(3, 0);
    EXPECT_EQ(0x0123456789ABCDEFull, b.Read(64));
    b.Seek(5, 0);
    // -1 written into 57 bits stores only the low 57 ones; reading back gives them without sign
    // extension.
    b.Write(57, int64_t(-1));
    b.Seek(5, 0);
    EXPECT_EQ((uint64_t(1) << 57) - 1, b.Read(57));
}

TEST(BitBufferTest, OpenReadsTheFileOrItsFirstBytes)
{
    char path[] = "/tmp/bitbuffer-XXXXXX";
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(10, ::write(fd, "0123456789", 10));
    ::close(fd);
    BitBuffer b(0);
    // A count of 4 loads only the first 4 bytes; Size is reported in bits.
    ASSERT_TRUE(b.Open(path, 4));
    EXPECT_EQ(32u, b.Size());
    EXPECT_EQ(uint64_t('0'), b.Read(8));
    // Asking for more bytes than the file holds fails.
    EXPECT_FALSE(b.Open(path, 20));
    // A count of 0 means the whole file.
    ASSERT_TRUE(b.Open(path, 0));
    EXPECT_EQ(80u, b.Size());
    ::unlink(path);
    // A file that no longer exists fails to open.
    EXPECT_FALSE(b.Open(path, 0));
}

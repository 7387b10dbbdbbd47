/*
 * Reads and writes bit fields of any width at a bit cursor over a byte vector; within a byte the
 * lowest bit comes first, and lower bytes hold the lower bits of a field. Load and Open replace
 * the bytes and reset the cursor, Seek moves it, and each read or write checks the field against
 * m_size, throwing BufferOverrun rather than passing the end. Fields wider than 56 bits go through
 * the byte-array overloads, which copy byte-aligned runs with memcpy and split any other run into
 * 8-bit fields.
 */
#include "BitBuffer.h"

#include <cstring>
#include <fstream>

BitBuffer::BitBuffer(int bits)
    : m_bytes(bits > 0 ? (static_cast<size_t>(bits) + 7) / 8 : 0), m_size(bits > 0 ? bits : 0), m_cursor(0)
{
}

void BitBuffer::Clear()
{
    m_bytes.clear();
    m_size = 0;
    m_cursor = 0;
}

bool BitBuffer::Load(const uint8_t* source, uint64_t count)
{
    m_bytes.assign(source, source + count);
    // m_size counts bits, not bytes.
    m_size = count * 8;
    m_cursor = 0;
    return true;
}

bool BitBuffer::Open(const char* path, int64_t maxBytes)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    int64_t length = file.tellg();
    if (length < 0) return false;
    if (maxBytes > 0) {
        // With maxBytes above zero the file must hold at least that many bytes and only the first
        // maxBytes are kept; zero or less reads the whole file.
        if (length < maxBytes) return false;
        length = maxBytes;
    }
    file.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    file.read(reinterpret_cast<char*>(bytes.data()), length);
    m_bytes.swap(bytes);
    m_size = static_cast<uint64_t>(m_bytes.size()) * 8;
    m_cursor = 0;
    // A short read returns false, though the bytes and size have already been replaced.
    return !file.fail();
}

void BitBuffer::Seek(uint32_t bits, int origin)
{
    switch (origin) {
    // Seek does no range check; a cursor past the end makes the next Read or Write throw in Check.
    case 0: m_cursor = bits; break;
    case 1: m_cursor += bits; break;
    case 2: m_cursor = m_size + bits; break;
    default: break;
    }
}

void BitBuffer::Check(uint64_t bits) const
{
    if (m_cursor + bits > m_size) throw BufferOverrun();
}

uint64_t BitBuffer::Read(int bits)
{
    // A field of at most 56 bits plus a start offset of up to 7 spans at most 63 bits, so it fits
    // the 64-bit accumulator below; wider fields are read as bytes and reassembled low byte first.
    if (bits > 56) {
        uint8_t raw[8] = {};
        Read(bits, raw);
        uint64_t value = 0;
        for (int i = 7; i >= 0; --i) value = (value << 8) | raw[i];
        return value;
    }
    Check(bits);
    if (bits <= 0) return 0;
    size_t first = static_cast<size_t>(m_cursor / 8);
    int shift = static_cast<int>(m_cursor % 8);
    // Cursor 13 and 10 bits: first byte 1, shift 5, count (5+10+7)/8 = 2, so acc is byte2 << 8 |
    // byte1, shifted right 5 and masked to 10 bits.
    int count = (shift + bits + 7) / 8;
    uint64_t acc = 0;
    for (int i = count - 1; i >= 0; --i) acc = (acc << 8) | m_bytes[first + i];
    m_cursor += bits;
    return (acc >> shift) & ((uint64_t(1) << bits) - 1);
}

void BitBuffer::Read(int bits, uint8_t* dest)
{
    // Byte-aligned whole bytes are copied directly; anything else goes one 8-bit field at a time,
    // then the leftover low bits.
    if (m_cursor % 8 == 0 && bits % 8 == 0) {
        Check(bits);
        std::memcpy(dest, m_bytes.data() + m_cursor / 8, static_cast<size_t>(bits / 8));
        m_cursor += bits;
        return;
    }
    int whole = bits / 8;
    for (int i = 0; i < whole; ++i) dest[i] = static_cast<uint8_t>(Read(8));
    if (bits % 8) dest[whole] = static_cast<uint8_t>(Read(bits % 8));
}

void BitBuffer::Write(int bits, int64_t value)
{
    if (bits > 56) {
        uint8_t raw[8];
        for (int i = 0; i < 8; ++i) raw[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
        Write(bits, raw);
        return;
    }
    Check(bits);
    if (bits <= 0) return;
    size_t first = static_cast<size_t>(m_cursor / 8);
    int shift = static_cast<int>(m_cursor % 8);
    // Only the bits under the mask change: 3 bits at shift 6 give mask 0x1C0, touching the top two
    // bits of the first byte and the lowest bit of the next, and keeping every neighbouring bit.
    uint64_t mask = ((uint64_t(1) << bits) - 1) << shift;
    uint64_t shifted = (static_cast<uint64_t>(value) << shift) & mask;
    int count = (shift + bits + 7) / 8;
    for (int i = 0; i < count; ++i) {
        uint8_t byteMask = static_cast<uint8_t>(mask >> (8 * i));
        m_bytes[first + i] = static_cast<uint8_t>((m_bytes[first + i] & ~byteMask) | (shifted >> (8 * i)));
    }
    m_cursor += bits;
}

void BitBuffer::Write(int bits, const uint8_t* source)
{
    if (m_cursor % 8 == 0 && bits % 8 == 0) {
        Check(bits);
        std::memcpy(m_bytes.data() + m_cursor / 8, source, static_cast<size_t>(bits / 8));
        m_cursor += bits;
        return;
    }
    int whole = bits / 8;
    for (int i = 0; i < whole; ++i) Write(8, source[i]);
    if (bits % 8) Write(bits % 8, source[whole]);
}

// Fields of any bit width at any bit position of a byte array, least significant bit first.
#pragma once

#include <cstdint>
#include <vector>

class BitBuffer {
public:
    class BufferOverrun {};

    explicit BitBuffer(int bits = 0);

    void Clear();
    bool Load(const uint8_t* source, uint64_t count);
    bool Open(const char* path, int64_t maxBytes);

    // origin 0: from the start, 1: from the cursor, 2: from the end.
    void Seek(uint32_t bits, int origin);
    uint64_t Tell() const { return m_cursor; }
    uint64_t Size() const { return m_size; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

    uint64_t Read(int bits);
    void Read(int bits, uint8_t* dest);
    void Write(int bits, int64_t value);
    void Write(int bits, const uint8_t* source);

private:
    void Check(uint64_t bits) const;

    std::vector<uint8_t> m_bytes;
    uint64_t m_size;
    uint64_t m_cursor;
};

/*
 * Decodes and checks the header of the setting file. ReadLE and WriteLE handle the little-endian
 * byte fields of the records. ReadSettingHeader reads the header's fields one after another
 * through a BitBuffer, starting after the key bytes. IsValidSettingHeader then checks the decoded
 * values against the file length.
 */
#include "SettingFormat.h"

#include "BitBuffer.h"

#include <cstring>

uint64_t ReadLE(const uint8_t* bytes, int count)
{
    uint64_t value = 0;
    // Reads from the last byte back to the first: bytes {0x34, 0x12} with count 2 give 0x1234.
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

void WriteLE(uint8_t* bytes, int count, uint64_t value)
{
    // Writes the low count bytes of value, lowest first; any higher bits are dropped.
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string FieldText(const char* field, size_t width)
{
    const void* end = std::memchr(field, 0, width);
    // Without a zero byte the whole width is taken, so a field needs no terminator.
    return std::string(field, end ? static_cast<const char*>(end) - field : width);
}

SettingHeader ReadSettingHeader(const std::vector<uint8_t>& contents)
{
    SettingHeader header;
    // Zeroed first so that every byte the reader does not fill is 0.
    std::memset(&header, 0, sizeof header);
    uint8_t reserved[256];
    BitBuffer bits(0);
    bits.Load(contents.data(), SETTING_HEADER_SIZE);
    bits.Seek(SETTING_KEY_SIZE * 8, 0);
    auto text = [&](void* field, size_t bytes) { bits.Read(static_cast<int>(bytes * 8), static_cast<uint8_t*>(field)); };
    // Every numeric field in the header is 24 bits wide.
    auto number = [&]() { return static_cast<uint32_t>(bits.Read(24)); };
    // The reads follow the file's field order; reserved fields are read into scratch space only to
    // move past them.
    text(header.version, sizeof header.version);
    text(reserved, 16);
    header.blockSize = number();
    header.blocksPerVolume = number();
    text(reserved, 256);
    text(reserved, 16);
    text(header.packFolder, sizeof header.packFolder);
    text(reserved, 256);
    header.dirTableOffset = number();
    header.dirCount = number();
    header.fileTableOffset = number();
    header.fileCount = number();
    text(header.dataFolder, sizeof header.dataFolder);
    text(header.productName, sizeof header.productName);
    bits.Read(8);
    return header;
}

bool IsSupportedVersion(const char* version)
{
    // All 16 bytes are compared. A field that sorts at or before DAT_VERSION byte by byte is
    // accepted, so "1.09" passes and "2.00" does not.
    return std::memcmp(version, DAT_VERSION, sizeof DAT_VERSION) <= 0;
}

bool IsBlocksPerVolumeValid(uint32_t blocksPerVolume)
{
    for (uint32_t allowed : BPF_LIST)
        if (blocksPerVolume == allowed) return true;
    return false;
}

bool IsValidSettingHeader(const SettingHeader& h, uint64_t length)
{
    // The checks require that the directory table ends before the file table, that the file table
    // fits in the file, that there is at least one directory, and that the directory table starts
    // after the header. The block size must be nonzero, blocksPerVolume must be an allowed value,
    // and one volume's payload must fit in 32 bits. The 64-bit casts keep the products from
    // overflowing.
    return IsSupportedVersion(h.version)
        && uint64_t(h.dirCount) * sizeof(DirTable) + h.dirTableOffset <= h.fileTableOffset
        && h.fileTableOffset + uint64_t(h.fileCount) * sizeof(FileTable) <= length
        && h.dirCount >= 1
        && h.dirTableOffset > SETTING_HEADER_SIZE
        && h.blockSize != 0
        && IsBlocksPerVolumeValid(h.blocksPerVolume)
        && uint64_t(h.blockSize) * h.blocksPerVolume <= 0xFFFFFFFFu;
}

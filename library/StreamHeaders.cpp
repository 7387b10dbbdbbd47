/*
 * Reads the format and length of FLAC and Ogg Vorbis files straight from their headers, without
 * decoding any audio. CSoundFile opens the file, learns its size and turns any open or read
 * failure into a SoundFileError naming the path. ReadFlacStreamInfo skips a leading ID3v2 tag and
 * parses the stream-information block. ReadVorbisIdentification parses the first Ogg page and the
 * identification packet, then takes the length from the last page's granule position, matching
 * pages with OggPageChecksum. Both return false when the file lacks their format's marker and
 * throw when it has the marker but the header is damaged; a frame total the file's size cannot
 * hold becomes 0.
 */
#include "StreamHeaders.h"

#include "HandleOwner.h"
#include "SoundFileError.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The longest Ogg page: header, 255 lacing values of 255 bytes each.
const size_t MAX_OGG_PAGE = 27 + 255 + 255 * 255;
// The fewest bytes a FLAC frame takes: header, one subframe, footer.
const unsigned long long MIN_FLAC_FRAME_BYTES = 10;

// The CRC-32 table of polynomial 0x04C11DB7, not reflected.
struct CCrcTable {
    // entries[i] is the remainder of byte i placed in the top 8 bits, so the checksum loop handles
    // a whole byte with one lookup.
    unsigned entries[256];
    CCrcTable()
    {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            entries[i] = r;
        }
    }
};

class CSoundFile {
public:
    explicit CSoundFile(const wchar_t* path)
        : path_(path), file_(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        LARGE_INTEGER size;
        // Opening or sizing failures throw here, so every constructed CSoundFile has a valid
        // handle and a known size_.
        if (!file_.IsValid() || !GetFileSizeEx(file_.Get(), &size)) Fail("the file cannot be opened");
        size_ = static_cast<unsigned long long>(size.QuadPart);
    }

    unsigned long long Size() const { return size_; }

    // Reads up to count bytes at offset; returns how many there were.
    size_t ReadAt(unsigned long long offset, void* buffer, size_t count) const
    {
        // Reads past the end are clipped rather than refused: at offset size_-3, a request for 10
        // bytes reads 3, and only a short read of that clipped count throws.
        if (offset >= size_) return 0;
        count = static_cast<size_t>(std::min<unsigned long long>(count, size_ - offset));
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        DWORD got = 0;
        if (!SetFilePointerEx(file_.Get(), to, nullptr, FILE_BEGIN) ||
            !ReadFile(file_.Get(), buffer, static_cast<DWORD>(count), &got, nullptr) || got != count) {
            Fail("the file cannot be read");
        }
        return count;
    }

    [[noreturn]] void Fail(const std::string& reason) const { throw SoundFileError(path_, reason); }

private:
    const wchar_t* path_;
    CHandleOwner file_;
    unsigned long long size_ = 0;
};

// Unaligned integers from raw bytes: Be24 is big-endian, while Le32 and Le64 are little-endian.
unsigned Be24(const unsigned char* p) { return (p[0] << 16) | (p[1] << 8) | p[2]; }
unsigned Le32(const unsigned char* p)
{
    // The top byte is widened first because shifting a byte promoted to int by 24 could reach the
    // sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
}
unsigned long long Le64(const unsigned char* p)
{
    return Le32(p) | (static_cast<unsigned long long>(Le32(p + 4)) << 32);
}

std::string Range(const char* what, unsigned long long value, unsigned low, unsigned high)
{
    return "the " + std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
           std::to_string(high);
}

// The bytes an ID3v2 tag at the start takes, 0 without one; -1 when the
// tag's size is not a valid one (then it is no tag).
long long Id3v2Size(const unsigned char* p, size_t available)
{
    // With fewer than 10 bytes or no ID3 marker there is no tag, so the stream is looked for at
    // offset 0.
    if (available < 10 || std::memcmp(p, "ID3", 3) != 0) return 0;
    for (int i = 6; i < 10; ++i) {
        // Each size byte carries only 7 bits, so a set top bit means the size is invalid.
        if (p[i] & 0x80) return -1;
    }
    // Example: size bytes 00 00 02 01 give 2*128+1 = 257, so with the 10-byte header the stream
    // starts at 267.
    long long body = (p[6] << 21) | (p[7] << 14) | (p[8] << 7) | p[9];
    // A footer repeats the header behind the tag.
    return 10 + body + ((p[5] & 0x10) ? 10 : 0);
}

// The length of a whole, intact page of the given stream at p, 0 when p
// holds none.
size_t OggPageAt(const unsigned char* p, size_t available, unsigned serial)
{
    // The capture pattern, version 0 and the wanted serial are all required, so pages of other
    // streams in the file are passed over.
    if (available < 27 || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || Le32(p + 14) != serial) return 0;
    size_t segments = p[26];
    if (available < 27 + segments) return 0;
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += p[27 + i];
    // The stored CRC must match, which rejects a chance "OggS" inside packet data and pages cut
    // off by the tail buffer.
    if (available < length || OggPageChecksum(p, length) != Le32(p + 22)) return 0;
    return length;
}

// The granule position of the stream's last whole page that carries one,
// read from the file's tail; 0 when there is none.
unsigned long long LastGranule(const CSoundFile& file, unsigned serial)
{
    // The stream's last page, at most MAX_OGG_PAGE long, starts inside this tail.
    size_t tail = static_cast<size_t>(std::min<unsigned long long>(file.Size(), 2 * MAX_OGG_PAGE));
    std::vector<unsigned char> bytes(tail);
    file.ReadAt(file.Size() - tail, bytes.data(), tail);
    // Scans backwards from the last offset where a 27-byte header still fits, so the first match
    // is the last page; `at-- > 0` tests before decrementing and ends after offset 0.
    for (size_t at = tail >= 27 ? tail - 27 + 1 : 0; at-- > 0;) {
        if (bytes[at] != 'O' || OggPageAt(&bytes[at], tail - at, serial) == 0) continue;
        unsigned long long granule = Le64(&bytes[at + 6]);
        // All ones: no packet ends on this page. Other negative values are damage.
        if (granule == ~0ull) continue;
        // A set top bit is a negative granule and gives 0.
        return (granule >> 63) ? 0 : granule;
    }
    return 0;
}

} // namespace

unsigned OggPageChecksum(const unsigned char* page, size_t size)
{
    // The table is built once, on the first call.
    static const CCrcTable table;
    unsigned crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // The checksum field at bytes 22..25 counts as zeros, since the stored CRC was computed
        // with that field zeroed.
        unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table.entries[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

bool ReadFlacStreamInfo(const wchar_t* path, CStreamHeader& header)
{
    CSoundFile file(path);
    unsigned char start[10];
    size_t got = file.ReadAt(0, start, sizeof start);
    long long skip = Id3v2Size(start, got);
    // An invalid ID3v2 size returns false, as for a file that is not FLAC at all.
    if (skip < 0) return false;
    unsigned char block[4 + 4 + 34];
    got = file.ReadAt(static_cast<unsigned long long>(skip), block, sizeof block);
    // Without the marker the file is not FLAC; past this point any damage throws instead.
    if (got < 4 || std::memcmp(block, "fLaC", 4) != 0) return false;
    if (got < 8) file.Fail("the FLAC stream information is cut short");
    // The low 7 bits of the block header are the block type, where 0 is stream information; the
    // top bit marks the last block and is ignored.
    if ((block[4] & 0x7F) != 0) file.Fail("the first FLAC metadata block is not the stream information");
    if (Be24(block + 5) != 34) {
        file.Fail("the FLAC stream information has " + std::to_string(Be24(block + 5)) + " bytes instead of 34");
    }
    if (got < sizeof block) file.Fail("the FLAC stream information is cut short");
    const unsigned char* info = block + 8;
    unsigned minBlock = (info[0] << 8) | info[1];
    unsigned maxBlock = (info[2] << 8) | info[3];
    // Example: info bytes 10..13 = 0A C4 42 F0 give rate 0xAC44 = 44100, channels ((0x42>>1)&7)+1
    // = 2 and bits (0<<4 | 0xF)+1 = 16.
    unsigned rate = (info[10] << 12) | (info[11] << 4) | (info[12] >> 4);
    unsigned channels = ((info[12] >> 1) & 7) + 1;
    unsigned bits = (((info[12] & 1) << 4) | (info[13] >> 4)) + 1;
    unsigned long long total = (static_cast<unsigned long long>(info[13] & 0x0F) << 32) |
                               (static_cast<unsigned long long>(info[14]) << 24) | (info[15] << 16) |
                               (info[16] << 8) | info[17];
    if (rate < 1 || rate > MAX_STREAM_SAMPLE_RATE) {
        file.Fail(Range("FLAC sample rate", rate, 1, MAX_STREAM_SAMPLE_RATE));
    }
    if (bits < MIN_FLAC_BITS || bits > MAX_FLAC_BITS) {
        file.Fail(Range("FLAC sample width", bits, MIN_FLAC_BITS, MAX_FLAC_BITS));
    }
    if (maxBlock < 16 || minBlock > maxBlock) {
        file.Fail("the FLAC block sizes " + std::to_string(minBlock) + ".." + std::to_string(maxBlock) +
                  " are not valid");
    }
    // Every frame takes some bytes and holds at most maxBlock frames.
    unsigned long long audioBytes = file.Size() - (static_cast<unsigned long long>(skip) + sizeof block);
    // Example: 1000 audio bytes allow at most 1000/10+1 = 101 frames of maxBlock 4096, so any
    // total above 413696 becomes 0, meaning unknown.
    if (total > (audioBytes / MIN_FLAC_FRAME_BYTES + 1) * maxBlock) total = 0;
    header.sampleRate = rate;
    header.channels = channels;
    header.bitsPerSample = bits;
    header.totalFrames = total;
    return true;
}

bool ReadVorbisIdentification(const wchar_t* path, CStreamHeader& header)
{
    CSoundFile file(path);
    unsigned char page[27 + 255];
    size_t got = file.ReadAt(0, page, sizeof page);
    if (got < 4 || std::memcmp(page, "OggS", 4) != 0) return false;
    if (got < 27) file.Fail("the first Ogg page is cut short");
    if (page[4] != 0) file.Fail("the Ogg stream version " + std::to_string(page[4]) + " is unknown");
    // segments is the lacing count, and the segment table follows the 27-byte header.
    size_t segments = page[26];
    if (segments == 0 || got < 27 + segments) file.Fail("the first Ogg page is cut short");
    size_t length = 0;
    size_t i = 0;
    while (i < segments && page[27 + i] == 255) length += page[27 + i++];
    if (i == segments) file.Fail("the first Ogg packet does not end on the first page");
    length += page[27 + i];
    unsigned char packet[30];
    // The packet starts right after the segment table, and only its first 30 bytes at most are
    // read.
    got = file.ReadAt(27 + segments, packet, std::min(sizeof packet, length));
    // Packet type 1 and the codec name are required, so any other codec in the Ogg file returns
    // false.
    if (got < 7 || std::memcmp(packet, "\x01vorbis", 7) != 0) return false;
    if (length < sizeof packet || got < sizeof packet) file.Fail("the Vorbis identification header is cut short");
    unsigned version = Le32(packet + 7);
    unsigned channels = packet[11];
    unsigned rate = Le32(packet + 12);
    // Byte 28 holds both block-size exponents: the low nibble is the short block, the high nibble
    // the long block.
    unsigned shortBlock = packet[28] & 0x0F;
    unsigned longBlock = packet[28] >> 4;
    if (version != 0) file.Fail("the Vorbis version " + std::to_string(version) + " is unknown");
    if (channels < 1) file.Fail(Range("Vorbis channel count", channels, 1, MAX_VORBIS_CHANNELS));
    if (rate < 1 || rate > MAX_STREAM_SAMPLE_RATE) {
        file.Fail(Range("Vorbis sample rate", rate, 1, MAX_STREAM_SAMPLE_RATE));
    }
    // Block sizes are powers of two from 64 to 8192, the short one not the longer.
    if (shortBlock < 6 || longBlock > 13 || shortBlock > longBlock || !(packet[29] & 1)) {
        file.Fail("the Vorbis identification header is damaged");
    }
    // The serial comes from the first page, so only this stream's pages decide the length.
    unsigned long long total = LastGranule(file, Le32(page + 14));
    // Each packet takes at least its lacing byte and gives at most half a long block.
    if (total > file.Size() * ((1ull << longBlock) / 2)) total = 0;
    header.sampleRate = rate;
    header.channels = channels;
    // Vorbis stores no sample width, so 0 leaves the choice to the caller.
    header.bitsPerSample = 0;
    header.totalFrames = total;
    return true;
}

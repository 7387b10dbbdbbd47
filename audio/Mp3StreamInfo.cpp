/*
 * Finds the first MPEG audio frame of a file, reading past an ID3v2 tag and an optional second
 * leading header. It takes the sample rate, bitrate and frame size from that frame's header, then
 * reads a Xing/Info tag for the frame count, byte count and a 100-entry seek table. Mp3Duration
 * and Mp3SeekOffset turn this information into seconds and file offsets. ParseMp3Stream leaves the
 * file pointer wherever parsing stopped, so a reader must position it again.
 */
#include "Mp3StreamInfo.h"

#include "HandleOwner.h"

#include <algorithm>
#include <cstring>

namespace {

// Headers are searched at this many positions behind the leading tags.
const DWORD MAX_SCAN = 4096;

enum { VERSION_25 = 0, VERSION_2 = 2, VERSION_1 = 3 };
enum { LAYER_3 = 1, LAYER_2 = 2, LAYER_1 = 3 };

// Indexed [version][rateIndex]; row 1 belongs to the version code that IsMp3FrameHeader rejects.
// Version 3 with rateIndex 0 gives 44100.
const DWORD SAMPLE_RATES[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

// ISO/IEC 11172-3 (MPEG-1) and 13818-3 (MPEG-2, shared by MPEG 2.5), kbit/s.
const DWORD BITRATES_V1[3][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};     // Layer III
// Bitrate index 15 is rejected before any lookup, and index 0 (free format) yields 0.
const DWORD BITRATES_V2[3][15] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // Layer II
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};         // Layer III

// MPEG-1 Layer II: a bit per channel mode that the bitrate forbids.
const BYTE LAYER2_FORBIDDEN_MODES[16] = {0, 7, 7, 7, 0, 7, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8};

// b[1] = 0xFB gives version 3 and layer 1 (Layer III); b[2] = 0x90 gives bitrateIndex 9, rateIndex
// 0 and padding 0, which is 128 kbit/s at 44100 Hz.
struct Header {
    DWORD version, layer, bitrateIndex, rateIndex, padding, channelMode;

    explicit Header(const BYTE* b)
        : version((b[1] >> 3) & 3), layer((b[1] >> 1) & 3), bitrateIndex(b[2] >> 4), rateIndex((b[2] >> 2) & 3),
          padding((b[2] >> 1) & 1), channelMode(b[3] >> 6)
    {
    }
    DWORD LayerRow() const { return layer == LAYER_1 ? 0 : layer == LAYER_2 ? 1 : 2; }
    DWORD Bitrate() const
    {
        return version == VERSION_1 ? BITRATES_V1[LayerRow()][bitrateIndex] : BITRATES_V2[LayerRow()][bitrateIndex];
    }
    DWORD SampleRate() const { return SAMPLE_RATES[version][rateIndex]; }
    DWORD SamplesPerFrame() const
    {
        if (layer == LAYER_1) return 384;
        if (layer == LAYER_2 || version == VERSION_1) return 1152;
        return 576;
    }
    // The side information between the 4-byte header and the Xing/Info tag; channelMode 3 counts
    // as mono.
    DWORD SideInfoSize() const
    {
        bool mono = channelMode == 3;
        if (version == VERSION_1) return mono ? 17 : 32;
        return mono ? 9 : 17;
    }
};

DWORD Be32(const BYTE* p)
{
    return (static_cast<DWORD>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool ReadBytes(HANDLE file, void* buffer, DWORD size)
{
    DWORD got = 0;
    return ReadFile(file, buffer, size, &got, nullptr) && got == size;
}

bool Move(HANDLE file, LONGLONG distance, DWORD method, UINT64* at = nullptr)
{
    LARGE_INTEGER to, now;
    to.QuadPart = distance;
    if (!SetFilePointerEx(file, to, &now, method)) return false;
    if (at) *at = static_cast<UINT64>(now.QuadPart);
    return true;
}

} // namespace

// Needs 11 leading set bits and no reserved version, layer, bitrate, rate or emphasis code.
bool IsMp3FrameHeader(const BYTE header[4])
{
    if (header[0] != 0xFF || header[1] < 0xE0) return false;
    Header h(header);
    if (h.version == 1 || h.layer == 0 || h.bitrateIndex == 15 || h.rateIndex == 3) return false;
    if ((header[3] & 3) == 2) return false;
    if (h.version == VERSION_1 && h.layer == LAYER_2 && (LAYER2_FORBIDDEN_MODES[h.bitrateIndex] >> h.channelMode) & 1) {
        return false;
    }
    return true;
}

bool ParseMp3Stream(CMp3StreamInfo& info, HANDLE file)
{
    if (file == nullptr || file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    // Offsets are stored as DWORD, so files of 4 GiB or more are refused.
    if (!GetFileSizeEx(file, &size) || size.QuadPart >= 0x100000000LL) return false;
    info.fileSize = static_cast<DWORD>(size.QuadPart);

    BYTE b[10];
    if (!Move(file, 0, FILE_BEGIN) || !ReadBytes(file, b, 4)) return false;
    if (std::memcmp(b, "ID3", 3) == 0) {
        if (!ReadBytes(file, b + 4, 6)) return false;
        // Four 7-bit bytes: 00 00 02 01 gives 2 x 128 + 1 = 257 bytes after the 10-byte tag
        // header.
        DWORD tagSize = (b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F);
        if (!Move(file, tagSize, FILE_CURRENT) || !ReadBytes(file, b, 4)) return false;
    }
    if (std::memcmp(b, "AiD\x01", 4) == 0) {
        BYTE length[2];
        if (!ReadBytes(file, length, 2)) return false;
        // The length counts the six bytes already read; less is no header.
        DWORD headerLength = length[0] | (length[1] << 8);
        if (headerLength < 6) return false;
        if (!Move(file, headerLength - 6, FILE_CURRENT) || !ReadBytes(file, b, 4)) return false;
    }

    UINT64 position;
    if (!Move(file, 0, FILE_CURRENT, &position)) return false;
    // The file offset of the four bytes in b, which are the first candidate.
    position -= 4;
    // The candidate and the bytes behind it in one read; the scan itself
    // tests the same positions as a byte-by-byte walk.
    std::vector<BYTE> window(MAX_SCAN + 3);
    std::memcpy(window.data(), b, 4);
    DWORD got = 0;
    if (!ReadFile(file, window.data() + 4, MAX_SCAN - 1, &got, nullptr)) return false;
    DWORD available = 4 + got;
    DWORD at = 0;
    // Each tested position needs four available bytes: with got = 10, available is 14 and
    // positions 0 to 10 are tried.
    while (!IsMp3FrameHeader(window.data() + at)) {
        if (++at >= MAX_SCAN || at + 4 > available) return false;
    }
    Header h(window.data() + at);
    info.firstFrame = static_cast<DWORD>(position + at);
    info.sampleRate = h.SampleRate();
    info.bitrate = h.Bitrate();
    info.channelMode = h.channelMode;
    info.padding = h.padding;
    info.samplesPerFrame = h.SamplesPerFrame();
    // At 128 kbit/s, 1152 samples and 44100 Hz without padding: 18432000 / 44100 = 417 bytes. A
    // free-format frame (bitrate 0) gets only its padding.
    info.frameSize = (info.bitrate * info.samplesPerFrame * 1000 / 8) / info.sampleRate + info.padding;

    info.firstAudioFrame = info.firstFrame;

    if (!Move(file, static_cast<LONGLONG>(info.firstFrame) + 4 + h.SideInfoSize(), FILE_BEGIN)) return false;
    BYTE tag[4];
    if (!ReadBytes(file, tag, 4)) return false;
    // Without a tag the stream is still valid; the counts and the seek table keep what the caller
    // set.
    if (std::memcmp(tag, "Xing", 4) != 0 && std::memcmp(tag, "Info", 4) != 0) return true;
    // The tag's frame carries no sound: decoding starts behind it. A
    // free-format frame has no size from its header.
    if (info.bitrate != 0) info.firstAudioFrame = info.firstFrame + info.frameSize;
    if (!ReadBytes(file, tag, 4)) return false;
    // Bit 1 means a frame count, bit 2 a byte count and bit 4 a seek table, stored one after
    // another in that order.
    DWORD flags = Be32(tag);
    if (flags & 1) {
        if (!ReadBytes(file, tag, 4)) return false;
        info.frameCount = Be32(tag);
    }
    if (flags & 2) {
        if (!ReadBytes(file, tag, 4)) return false;
        info.byteCount = Be32(tag);
    }
    // Every frame takes at least the bytes of the lowest bitrate: a count
    // the file cannot hold is damage, and the size gives the duration.
    DWORD lowestBitrate = h.version == VERSION_1 ? BITRATES_V1[h.LayerRow()][1] : BITRATES_V2[h.LayerRow()][1];
    // The factor 125 turns kbit/s into bytes: MPEG-1 Layer III at 44100 Hz gives 1152 x 32 x 125 /
    // 44100 = 104 bytes.
    UINT64 smallestFrame =
        std::max<UINT64>(1, static_cast<UINT64>(info.samplesPerFrame) * lowestBitrate * 125 / info.sampleRate);
    if (static_cast<UINT64>(info.frameCount) * smallestFrame > info.fileSize - info.firstFrame) info.frameCount = 0;
    if (flags & 4) {
        BYTE toc[100];
        if (!ReadBytes(file, toc, 100)) return false;
        info.seekTable.assign(toc, toc + 100);
        // The closing 256 gives entry 99 a following entry to interpolate toward.
        info.seekTable.push_back(256);
    }
    return true;
}

bool ParseMp3File(const wchar_t* path, CMp3StreamInfo& info)
{
    CHandleOwner file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid() && ParseMp3Stream(info, file.Get());
}

double Mp3Duration(const CMp3StreamInfo& info)
{
    if (info.frameCount != 0) {
        return info.sampleRate ? static_cast<double>(info.frameCount) * info.samplesPerFrame / info.sampleRate : 0;
    }
    // With no frame count the duration is the stream bytes over bytes per second: 128 kbit/s is
    // 16000 bytes per second.
    return info.bitrate ? (static_cast<double>(info.fileSize) - info.firstFrame) / (info.bitrate * 125.0) : 0;
}

// Table entries are 256ths of the span. For fraction 0.505, x is 50.5 and the result lies halfway
// between entries 50 and 51; only a fraction of 1 reaches i == 100.
DWORD Mp3SeekOffset(const CMp3StreamInfo& info, double fraction)
{
    if (!(fraction > 0)) fraction = 0;
    if (fraction > 1) fraction = 1;
    double stream = static_cast<double>(info.fileSize) - info.firstFrame;
    double offset;
    if (info.seekTable.empty()) {
        offset = info.firstFrame + fraction * stream;
    } else {
        double x = fraction * 100;
        int i = static_cast<int>(x);
        if (i == 100) {
            offset = info.byteCount > 0 ? static_cast<double>(info.firstFrame) + info.byteCount : info.fileSize;
        } else {
            double t = info.seekTable[i] + (static_cast<double>(info.seekTable[i + 1]) - info.seekTable[i]) * (x - i);
            if (t < 0) t = 0;
            double span = info.byteCount > 0 ? info.byteCount : stream;
            offset = info.firstFrame + t / 256 * span;
        }
    }
    // A tag's byte count may claim more than the file holds.
    if (offset > info.fileSize) offset = info.fileSize;
    // Cut toward zero to a whole byte offset.
    return static_cast<DWORD>(offset);
}

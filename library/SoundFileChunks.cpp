#include "SoundFileChunks.h"

#include "HandleOwner.h"
#include "SoundFileError.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Longest tag text read from a file; longer "SND_" chunks are not tags.
const DWORD MAX_TAG_TEXT = 1024;

// KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT as the bytes of the file.
const BYTE SUBTYPE_PCM[16] = {0x01, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
const BYTE SUBTYPE_FLOAT[16] = {0x03, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};

// The limits a format must keep: what a decoder here can play.
const unsigned MAX_BITS = 32;
const unsigned MAX_CHANNELS = 64;
const DWORD MAX_SAMPLE_RATE = 768000;

// Failures inside the walk carry the reason; ReadSoundFileChunks adds the file.
[[noreturn]] void Fail(const std::string& reason)
{
    throw std::runtime_error(reason);
}

std::string IdText(const BYTE* id)
{
    std::string text;
    for (int i = 0; i < 4; ++i) text += (id[i] >= 0x20 && id[i] < 0x7F) ? static_cast<char>(id[i]) : '?';
    return "\"" + text + "\"";
}

// The file read from a position of its own. The first block is read once,
// and what lies inside it never goes to the file again: the chunk headers
// of most files lie there, and under Wine every seek and read is a call
// into its Unix side, for each file of a scan.
class CChunkInput {
public:
    explicit CChunkInput(HANDLE file) : file_(file) {}

    void ReadFirstBlock()
    {
        if (!ReadFile(file_, block_, sizeof block_, &blockSize_, nullptr)) Fail("the file cannot be read");
    }
    void Seek(UINT64 position) { position_ = position; }
    // A move before the start of the file fails, as the system's would.
    void Skip(LONGLONG distance)
    {
        if (distance < 0 && position_ < static_cast<UINT64>(-distance)) Fail("the file cannot be read");
        position_ += distance;
    }
    void ReadExact(void* buffer, DWORD size)
    {
        DWORD got = Read(buffer, size);
        if (got == READ_FAILED) Fail("the file cannot be read");
        if (got != size) Fail("the file is cut short");
    }
    // False when the bytes cannot all be read; no failure.
    bool TryRead(void* buffer, DWORD size) { return Read(buffer, size) == size; }

private:
    static constexpr DWORD READ_FAILED = 0xFFFFFFFF;

    // The bytes read, READ_FAILED when the system refused.
    DWORD Read(void* buffer, DWORD size)
    {
        if (position_ + size <= blockSize_) {
            std::memcpy(buffer, block_ + position_, size);
            position_ += size;
            return size;
        }
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(position_);
        DWORD got = 0;
        if (!SetFilePointerEx(file_, to, nullptr, FILE_BEGIN) || !ReadFile(file_, buffer, size, &got, nullptr))
            return READ_FAILED;
        position_ += got;
        return got;
    }

    HANDLE file_;
    BYTE block_[4096];
    DWORD blockSize_ = 0;
    UINT64 position_ = 0;
};

WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Be16(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }
DWORD Be32(const BYTE* p) { return (static_cast<DWORD>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

bool IsId(const BYTE* id, const char* text)
{
    return std::memcmp(id, text, 4) == 0;
}

// The body bytes up to the first zero, from the ANSI code page.
CString ReadText(CChunkInput& file, DWORD size)
{
    std::string bytes(size, '\0');
    if (size > 0) file.ReadExact(&bytes[0], size);
    return CString(bytes.c_str());
}

// The rate of a "COMM" chunk: cut toward zero, low 32 bits kept. A rate no
// 64-bit integer holds (infinite, not a number, too large) gives 0.
DWORD RateFromExtended(const BYTE bytes[10])
{
    double rate = ExtendedToDouble(bytes);
    if (!std::isfinite(rate) || std::fabs(rate) >= 9223372036854775808.0) return 0;
    return static_cast<DWORD>(static_cast<UINT64>(static_cast<INT64>(rate)));
}

int RootKeyFromNote(unsigned note, bool upperOctave)
{
    if (note >= 48 && note <= 59) return static_cast<int>(note) - 48;
    if (upperOctave && note >= 60 && note <= 71) return static_cast<int>(note) - 60;
    return -1;
}

struct Walk {
    CChunkInput& file;
    UINT64 fileSize;
    CSoundFileTags* tags;
    WAVEFORMATEX& format;
    DWORD& dataOffset;
    DWORD& dataSize;
    bool formatSeen = false;
    bool dataSeen = false;

    void SetDataOffset(UINT64 offset)
    {
        if (offset > 0xFFFFFFFFull) Fail("the samples start beyond 4 GB");
        dataOffset = static_cast<DWORD>(offset);
        dataSeen = true;
    }

    void RiffFormat(DWORD size)
    {
        if (size < 16) Fail("the format chunk is too short");
        BYTE body[40];
        file.ReadExact(body, 16);
        WORD tag = Le16(body);
        if (tag == WAVE_FORMAT_EXTENSIBLE) {
            if (size < 40) Fail("the extensible format chunk is too short");
            file.ReadExact(body + 16, 24);
            if (std::memcmp(body + 24, SUBTYPE_PCM, 16) == 0) {
                tag = WAVE_FORMAT_PCM;
            } else if (std::memcmp(body + 24, SUBTYPE_FLOAT, 16) == 0) {
                tag = WAVE_FORMAT_IEEE_FLOAT;
            } else {
                Fail("the extensible format is neither PCM nor float");
            }
        }
        format.wFormatTag = tag;
        format.nChannels = Le16(body + 2);
        format.nSamplesPerSec = Le32(body + 4);
        format.nAvgBytesPerSec = Le32(body + 8);
        format.nBlockAlign = Le16(body + 12);
        format.wBitsPerSample = Le16(body + 14);
        formatSeen = true;
    }

    void Acid(DWORD size)
    {
        if (size < 24) Fail("the acid chunk is too short");
        BYTE body[24];
        file.ReadExact(body, 24);
        int key = RootKeyFromNote(Le16(body + 4), true);
        if (key >= 0) tags->rootKey = key;
        DWORD bits = Le32(body + 20);
        float tempo;
        std::memcpy(&tempo, &bits, 4);
        tags->tempo = tempo;
    }

    void List(DWORD size)
    {
        if (size < 4) Fail("the LIST chunk is too short");
        BYTE type[4];
        file.ReadExact(type, 4);
        if (!IsId(type, "INFO")) return;
        DWORD remaining = size - 4;
        while (remaining >= 8) {
            BYTE header[8];
            file.ReadExact(header, 8);
            remaining -= 8;
            DWORD subSize = Le32(header + 4);
            if (subSize > remaining) return;
            if (IsId(header, "SND_")) {
                tags->soundId = ReadText(file, subSize < MAX_TAG_TEXT ? subSize : MAX_TAG_TEXT);
                return;
            }
            file.Skip(subSize);
            remaining -= subSize;
            if ((subSize & 1) && remaining > 0) {
                BYTE pad;
                file.ReadExact(&pad, 1);
                if (pad == 0) {
                    --remaining;
                } else {
                    file.Skip(-1);
                }
            }
        }
    }

    void SoundId(DWORD size)
    {
        if (size > MAX_TAG_TEXT) Fail("the SND_ chunk is too long");
        tags->soundId = ReadText(file, size);
    }

    void Common(DWORD size, bool aifc)
    {
        DWORD need = aifc ? 23 : 18;
        if (size < need) Fail("the COMM chunk is too short");
        BYTE body[23];
        file.ReadExact(body, need);
        WORD tag = WAVE_FORMAT_PCM;
        if (aifc) {
            const BYTE* type = body + 18;
            if (IsId(type, "NONE")) {
                tag = WAVE_FORMAT_PCM;
            } else if (IsId(type, "fl32") || IsId(type, "FL32") || IsId(type, "fl64")) {
                tag = WAVE_FORMAT_IEEE_FLOAT;
            } else {
                Fail("the AIFC compression " + IdText(type) + " is not supported");
            }
        }
        format.wFormatTag = tag;
        format.nChannels = Be16(body);
        format.wBitsPerSample = Be16(body + 6);
        format.nSamplesPerSec = RateFromExtended(body + 8);
        formatSeen = true;
    }

    void Basc(DWORD size)
    {
        if (size < 15) Fail("the basc chunk is too short");
        BYTE body[15];
        file.ReadExact(body, 15);
        int key = RootKeyFromNote(Be16(body + 8), false);
        if (key >= 0) tags->rootKey = key;
    }

    // Runs a tag chunk's reader; its failures only leave the tag as it was.
    template <class Reader> void Tag(Reader reader)
    {
        try {
            reader();
        } catch (const std::runtime_error&) {
        }
    }

    // Handles one chunk; true when it was the data chunk.
    bool Chunk(const BYTE* id, DWORD size, UINT64 start, bool riff, bool aifc)
    {
        if (riff) {
            if (IsId(id, "fmt ")) {
                RiffFormat(size);
            } else if (IsId(id, "data")) {
                SetDataOffset(start + 8);
                dataSize = size;
                return true;
            } else if (tags && IsId(id, "acid")) {
                Tag([&] { Acid(size); });
            } else if (tags && IsId(id, "LIST")) {
                Tag([&] { List(size); });
            } else if (tags && IsId(id, "SND_") && tags->soundId.IsEmpty()) {
                Tag([&] { SoundId(size); });
            }
            return false;
        }
        if (IsId(id, "COMM")) {
            Common(size, aifc);
        } else if (IsId(id, "SSND")) {
            // The offset and block-size fields open the body.
            if (size < 8) Fail("the SSND chunk is too short");
            SetDataOffset(start + 16);
            dataSize = size - 8;
            return true;
        } else if (tags && IsId(id, "basc")) {
            Tag([&] { Basc(size); });
        } else if (tags && IsId(id, "SND_")) {
            Tag([&] { SoundId(size); });
        }
        return false;
    }
};

} // namespace

double ExtendedToDouble(const BYTE bytes[10])
{
    bool negative = (bytes[0] & 0x80) != 0;
    int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    DWORD high = Be32(bytes + 2);
    DWORD low = Be32(bytes + 6);
    double value;
    if (exponent == 0 && high == 0 && low == 0) {
        value = 0;
    } else if (exponent == 0x7FFF) {
        value = HUGE_VAL;
    } else {
        value = std::ldexp(static_cast<double>(high), exponent - 16383 - 31) +
                std::ldexp(static_cast<double>(low), exponent - 16383 - 63);
    }
    return negative ? -value : value;
}

namespace {

HANDLE WalkChunks(const wchar_t* path, WAVEFORMATEX& format, DWORD& dataOffset, DWORD& dataSize, int& bigEndian,
                  CSoundFileTags* tags)
{
    CHandleOwner file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) Fail("the file cannot be opened");
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size)) Fail("the file cannot be read");
    UINT64 fileSize = static_cast<UINT64>(size.QuadPart);
    CChunkInput input(file.Get());
    input.ReadFirstBlock();

    BYTE header[12];
    input.ReadExact(header, 12);
    bool riff = IsId(header, "RIFF");
    bool aifc = false;
    UINT64 containerSize;
    if (riff) {
        bigEndian = 0;
        if (!IsId(header + 8, "WAVE")) Fail("the RIFF file is no WAVE file");
        containerSize = Le32(header + 4);
    } else if (IsId(header, "FORM")) {
        bigEndian = 1;
        aifc = IsId(header + 8, "AIFC");
        if (!aifc && !IsId(header + 8, "AIFF")) Fail("the FORM file is no AIFF file");
        containerSize = Be32(header + 4);
    } else {
        Fail("the file is no WAVE or AIFF file");
    }

    Walk walk{input, fileSize, tags, format, dataOffset, dataSize};
    UINT64 position = 12;
    while (position < fileSize && fileSize - position >= 8) {
        input.Seek(position);
        BYTE chunk[8];
        input.ReadExact(chunk, 8);
        DWORD bodySize = riff ? Le32(chunk + 4) : Be32(chunk + 4);
        UINT64 end = position + 8 + bodySize;
        if (end > fileSize) Fail("the chunk " + IdText(chunk) + " runs past the end of the file");
        bool wasData = walk.Chunk(chunk, bodySize, position, riff, aifc);
        if (!tags && wasData) break;
        if (walk.formatSeen && walk.dataSeen && position >= containerSize + 8) break;
        if ((bodySize & 1) && end < fileSize) {
            BYTE pad = 0;
            input.Seek(end);
            if (!input.TryRead(&pad, 1) || pad == 0) ++end;
        }
        position = end;
    }
    if (!walk.formatSeen) Fail("the file has no format chunk");
    if (!walk.dataSeen) Fail("the file has no sample data");

    // What no decoder here plays is damage, not a property.
    if (format.nChannels < 1 || format.nChannels > MAX_CHANNELS) {
        Fail(std::to_string(format.nChannels) + " channels are outside 1.." + std::to_string(MAX_CHANNELS));
    }
    if (format.wBitsPerSample < 1 || format.wBitsPerSample > MAX_BITS) {
        // Compressed formats often leave the field 0: say what they are.
        if (format.wFormatTag != WAVE_FORMAT_PCM && format.wFormatTag != WAVE_FORMAT_IEEE_FLOAT) {
            Fail(FormatTagRefusal(format.wFormatTag));
        }
        Fail(std::to_string(format.wBitsPerSample) + "-bit samples are outside 1.." + std::to_string(MAX_BITS));
    }
    if (format.nSamplesPerSec > MAX_SAMPLE_RATE) {
        Fail("the sample rate " + std::to_string(format.nSamplesPerSec) + " Hz is above " +
             std::to_string(MAX_SAMPLE_RATE));
    }
    // Samples of 12 or 20 bits take whole bytes; within the limits both
    // values fit the record.
    DWORD blockAlign = format.nChannels * ((format.wBitsPerSample + 7u) / 8u);
    format.nBlockAlign = static_cast<WORD>(blockAlign);
    format.nAvgBytesPerSec = format.nSamplesPerSec * blockAlign;
    dataSize -= dataSize % blockAlign;
    if (dataSize == 0) Fail("the sample data holds no whole frame");
    if (static_cast<UINT64>(dataOffset) + dataSize > fileSize) Fail("the sample data runs past the end of the file");

    // The walk's own handle, not a duplicate of it: under Wine every handle
    // made and closed is a trip to its server, for each file of a scan.
    return file.Release();
}

} // namespace

HANDLE ReadSoundFileChunks(const wchar_t* path, WAVEFORMATEX& format, DWORD& dataOffset, DWORD& dataSize,
                           int& bigEndian, CSoundFileTags* tags)
{
    if (tags) *tags = CSoundFileTags();
    try {
        return WalkChunks(path, format, dataOffset, dataSize, bigEndian, tags);
    } catch (const std::runtime_error& e) {
        throw SoundFileError(path, e.what());
    }
}

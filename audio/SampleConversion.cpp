/*
 * Decodes interleaved PCM or float frames into two float channels. Each sample kind is a struct
 * whose Get reads one sample from its bytes, templated on byte order where order matters. Convert
 * walks the frames with the block stride. ConvertSamplesToFloat picks the kind from the format's
 * tag, its bit size and the big-endian flag.
 */
#include "SampleConversion.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// One sample of each kind, decoded from its bytes.
struct U8 {
    // Unsigned bytes centred on 128: 0 gives -1.0, 128 gives 0, 255 gives 0.9921875.
    static float Get(const BYTE* p) { return static_cast<float>((p[0] - 128) * (1.0 / 128)); }
};
struct S8 {
    static float Get(const BYTE* p) { return static_cast<float>(static_cast<int8_t>(p[0]) * (1.0 / 128)); }
};
template <bool BE> struct S16 {
    static float Get(const BYTE* p)
    {
        // The bytes are assembled in the chosen order before the cast gives the sign; bytes 00 80
        // read little-endian give -32768, so -1.0.
        int16_t v = static_cast<int16_t>(BE ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
        return static_cast<float>(v * (1.0 / 32768));
    }
};
template <bool BE> struct S24 {
    static float Get(const BYTE* p)
    {
        // The three bytes fill the top of a 32-bit word so that shifting its signed value right by
        // 8 carries the sign down; little-endian 00 00 80 gives -8388608, so -1.0.
        uint32_t u = BE ? (p[0] << 24) | (p[1] << 16) | (p[2] << 8) : (p[2] << 24) | (p[1] << 16) | (p[0] << 8);
        return static_cast<float>((static_cast<int32_t>(u) >> 8) * (1.0 / 8388608));
    }
};
template <bool BE> uint32_t Load32(const BYTE* p)
{
    // Only the top byte is widened to uint32_t first; the lower shifts fit in int.
    return BE ? (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]
              : (uint32_t(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
}
template <bool BE> struct S32 {
    static float Get(const BYTE* p) { return static_cast<float>(static_cast<int32_t>(Load32<BE>(p)) * (1.0 / 2147483648.0)); }
};
// Float files may hold anything: not-a-number reads as silence and the
// infinities as full scale, so that no later integer conversion sees them.
float Finite(double v)
{
    if (std::isnan(v)) return 0.0f;
    // The test is on the float, so a finite double too large for a float, such as 1e300, also
    // clamps to full scale.
    if (std::isinf(static_cast<float>(v))) return v > 0 ? 1.0f : -1.0f;
    return static_cast<float>(v);
}
template <bool BE> struct F32 {
    static float Get(const BYTE* p)
    {
        uint32_t u = Load32<BE>(p);
        float f;
        std::memcpy(&f, &u, 4);
        return Finite(f);
    }
};
template <bool BE> struct F64 {
    static float Get(const BYTE* p)
    {
        // Two 32-bit halves: the first four bytes are the high half when big-endian and the low
        // half otherwise.
        uint64_t u = BE ? (uint64_t(Load32<true>(p)) << 32) | Load32<true>(p + 4)
                        : (uint64_t(Load32<false>(p + 4)) << 32) | Load32<false>(p);
        double d;
        std::memcpy(&d, &u, 8);
        return Finite(d);
    }
};

template <class Sample>
void Convert(float* left, float* right, const BYTE* source, DWORD stride, DWORD second, DWORD frames)
{
    DWORD i = 0;
    // Four frames per step; each sample is converted exactly as alone.
    for (; i + 4 <= frames; i += 4) {
        const BYTE* p = source + i * stride;
        left[i] = Sample::Get(p);
        right[i] = Sample::Get(p + second);
        left[i + 1] = Sample::Get(p + stride);
        right[i + 1] = Sample::Get(p + stride + second);
        left[i + 2] = Sample::Get(p + 2 * stride);
        right[i + 2] = Sample::Get(p + 2 * stride + second);
        left[i + 3] = Sample::Get(p + 3 * stride);
        right[i + 3] = Sample::Get(p + 3 * stride + second);
    }
    for (; i < frames; ++i) {
        const BYTE* p = source + i * stride;
        left[i] = Sample::Get(p);
        right[i] = Sample::Get(p + second);
    }
}

template <template <bool> class Sample>
void ConvertOrder(float* const destination[2], const BYTE* source, DWORD stride, DWORD second, DWORD frames,
                  bool bigEndian)
{
    if (bigEndian) {
        Convert<Sample<true>>(destination[0], destination[1], source, stride, second, frames);
    } else {
        Convert<Sample<false>>(destination[0], destination[1], source, stride, second, frames);
    }
}

} // namespace

bool ConvertSamplesToFloat(float* const destination[2], const void* source, const WAVEFORMATEX& format,
                           int bigEndian, DWORD frames)
{
    if (frames == 0) return true;
    const BYTE* bytes = static_cast<const BYTE*>(source);
    DWORD stride = format.nBlockAlign;
    // Byte offset of the second channel within a frame; 0 for mono makes right read the same
    // sample as left.
    DWORD second = format.nChannels > 1 ? format.wBitsPerSample / 8u : 0u;
    bool be = bigEndian != 0;
    if (format.wFormatTag == WAVE_FORMAT_PCM) {
        switch (format.wBitsPerSample) {
        case 8:
            // 8-bit data with the big-endian flag is read as signed, otherwise as unsigned.
            if (be) {
                Convert<S8>(destination[0], destination[1], bytes, stride, second, frames);
            } else {
                Convert<U8>(destination[0], destination[1], bytes, stride, second, frames);
            }
            return true;
        case 16: ConvertOrder<S16>(destination, bytes, stride, second, frames, be); return true;
        case 24: ConvertOrder<S24>(destination, bytes, stride, second, frames, be); return true;
        case 32: ConvertOrder<S32>(destination, bytes, stride, second, frames, be); return true;
        default: return false;
        }
    }
    if (format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT) {
        switch (format.wBitsPerSample) {
        case 32: ConvertOrder<F32>(destination, bytes, stride, second, frames, be); return true;
        case 64: ConvertOrder<F64>(destination, bytes, stride, second, frames, be); return true;
        default: return false;
        }
    }
    // Any other tag, WAVE_FORMAT_EXTENSIBLE included, returns false with nothing written.
    return false;
}

#include "AcmMp3Stream.h"

#include <atomic>
#include <stdexcept>

namespace {

// The codec that opened the first stream, kept open for the streams that
// follow: without it, opening a stream opens and loads every installed codec
// in turn until one converts, and opening the codec alone costs as much
// (under Wine 8-25 ms of each MP3 file's start). It stays open as long as
// the program runs.
std::atomic<HACMDRIVER> openCodec{nullptr};

void KeepCodecOf(HACMSTREAM stream)
{
    HACMDRIVERID id = nullptr;
    HACMDRIVER codec = nullptr;
    if (acmDriverID(reinterpret_cast<HACMOBJ>(stream), &id, 0) != 0 || acmDriverOpen(&codec, id, 0) != 0) return;
    HACMDRIVER none = nullptr;
    // Another stream kept one first.
    if (!openCodec.compare_exchange_strong(none, codec)) acmDriverClose(codec, 0);
}

} // namespace

CAcmMp3Stream::CAcmMp3Stream(const CMp3StreamInfo& info)
{
    MPEGLAYER3WAVEFORMAT source = {};
    source.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    source.wfx.nChannels = info.channelMode == 3 ? 1 : 2;
    source.wfx.nSamplesPerSec = info.sampleRate;
    source.wfx.nAvgBytesPerSec = info.bitrate * 1000 / 8;
    source.wfx.nBlockAlign = 1;
    source.wfx.wBitsPerSample = 0;
    source.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    source.wID = MPEGLAYER3_ID_MPEG;
    source.fdwFlags = info.padding ? MPEGLAYER3_FLAG_PADDING_ON : MPEGLAYER3_FLAG_PADDING_OFF;
    source.nBlockSize = static_cast<WORD>(info.frameSize);
    source.nFramesPerBlock = 1;
    source.nCodecDelay = 1393;
    // Wine's codec converts only to the stream's own channel count.
    if (!Open(source, 2) && !(source.wfx.nChannels == 1 && Open(source, 1))) {
        throw std::runtime_error("no ACM codec converts the MP3 stream to 16-bit PCM");
    }
}

bool CAcmMp3Stream::Open(const MPEGLAYER3WAVEFORMAT& source, WORD channels)
{
    WAVEFORMATEX destination = {};
    destination.wFormatTag = WAVE_FORMAT_PCM;
    destination.nChannels = channels;
    destination.nSamplesPerSec = source.wfx.nSamplesPerSec;
    destination.wBitsPerSample = 16;
    destination.nBlockAlign = static_cast<WORD>(channels * 2);
    destination.nAvgBytesPerSec = destination.nSamplesPerSec * destination.nBlockAlign;
    const WAVEFORMATEX* from = &source.wfx;
    // The output format is complete, so the codec is asked for it directly:
    // a format suggestion asks every installed codec first, which under Wine
    // costs 25-130 ms, as much as the rest of opening and seeking together.
    HACMDRIVER codec = openCodec;
    if (codec && acmStreamOpen(&stream_, codec, const_cast<WAVEFORMATEX*>(from), &destination, nullptr, 0, 0, 0) != 0)
        stream_ = nullptr;
    if (!stream_) {
        if (acmStreamOpen(&stream_, nullptr, const_cast<WAVEFORMATEX*>(from), &destination, nullptr, 0, 0, 0) != 0) {
            stream_ = nullptr;
            return false;
        }
        if (!codec) KeepCodecOf(stream_);
    }
    DWORD destinationSize = 0;
    if (source.nBlockSize == 0 ||
        acmStreamSize(stream_, source.nBlockSize, &destinationSize, ACM_STREAMSIZEF_SOURCE) != 0 ||
        destinationSize == 0) {
        acmStreamClose(stream_, 0);
        stream_ = nullptr;
        return false;
    }
    source_.resize(source.nBlockSize);
    destination_.resize(destinationSize);
    header_.cbStruct = sizeof header_;
    header_.pbSrc = source_.data();
    header_.cbSrcLength = static_cast<DWORD>(source_.size());
    header_.pbDst = destination_.data();
    header_.cbDstLength = destinationSize;
    if (acmStreamPrepareHeader(stream_, &header_, 0) != 0) {
        acmStreamClose(stream_, 0);
        stream_ = nullptr;
        return false;
    }
    prepared_ = true;
    channels_ = channels;
    return true;
}

CAcmMp3Stream::~CAcmMp3Stream()
{
    if (prepared_) {
        header_.cbSrcLength = static_cast<DWORD>(source_.size());
        acmStreamUnprepareHeader(stream_, &header_, 0);
    }
    if (stream_) acmStreamClose(stream_, 0);
}

bool CAcmMp3Stream::Convert(DWORD length, DWORD& used, const BYTE*& frames, DWORD& frameCount)
{
    header_.cbSrcLength = length;
    if (acmStreamConvert(stream_, &header_, ACM_STREAMCONVERTF_BLOCKALIGN) != 0) return false;
    used = header_.cbSrcLengthUsed;
    output_.assign(destination_.begin(), destination_.begin() + header_.cbDstLengthUsed);
    // Wine's codec takes every source byte and keeps what does not fit the
    // destination; converting no new bytes hands the rest out.
    while (header_.cbDstLengthUsed == header_.cbDstLength) {
        header_.cbSrcLength = 0;
        if (acmStreamConvert(stream_, &header_, ACM_STREAMCONVERTF_BLOCKALIGN) != 0) break;
        output_.insert(output_.end(), destination_.begin(), destination_.begin() + header_.cbDstLengthUsed);
    }
    if (channels_ == 2) {
        frames = output_.data();
        frameCount = static_cast<DWORD>(output_.size() / 4);
        return true;
    }
    // Mono: each 16-bit sample becomes a frame of two equal samples.
    frameCount = static_cast<DWORD>(output_.size() / 2);
    widened_.resize(static_cast<size_t>(frameCount) * 4);
    for (DWORD i = 0; i < frameCount; ++i) {
        widened_[i * 4] = widened_[i * 4 + 2] = output_[i * 2];
        widened_[i * 4 + 1] = widened_[i * 4 + 3] = output_[i * 2 + 1];
    }
    frames = widened_.data();
    return true;
}

// The identification headers of FLAC and Ogg Vorbis files, read and checked
// before a decoder is trusted with the file: a decoder given an absurd rate
// may crash or never return.
#pragma once

#include <cstddef>

struct CStreamHeader {
    unsigned sampleRate = 0;
    unsigned channels = 0;
    unsigned bitsPerSample = 0;          // 0 for Vorbis
    unsigned long long totalFrames = 0;  // 0: unknown
};

// The limits every header read here must keep.
const unsigned MAX_STREAM_SAMPLE_RATE = 768000;
const unsigned MAX_FLAC_CHANNELS = 8;
const unsigned MIN_FLAC_BITS = 4;
const unsigned MAX_FLAC_BITS = 32;
const unsigned MAX_VORBIS_CHANNELS = 255;

// True and header filled when the file starts (after an optional ID3v2 tag)
// with a FLAC STREAMINFO block; false when it is not a FLAC file. Throws
// std::runtime_error naming the file and the reason when the file cannot be
// read, or the header is there but damaged or outside the limits (rate
// 1..768000, channels 1..8, bits 4..32). A total the file's size cannot hold
// reads as unknown.
bool ReadFlacStreamInfo(const wchar_t* path, CStreamHeader& header);

// The same for an Ogg Vorbis identification header (the first page; rate
// 1..768000, channels 1..255). totalFrames is the granule position of the
// stream's last whole page in the file's tail, 0 when there is none or the
// file's size cannot hold it. An Ogg file of another codec is no Vorbis file.
bool ReadVorbisIdentification(const wchar_t* path, CStreamHeader& header);

// The checksum of a whole Ogg page (CRC-32 of polynomial 0x04C11DB7 over the
// page, its checksum field read as zero).
unsigned OggPageChecksum(const unsigned char* page, size_t size);

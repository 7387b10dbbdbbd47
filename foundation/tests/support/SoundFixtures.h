// The sound files tools/make-sound-fixtures.sh writes before the tests run,
// with what sox decodes from each.
#pragma once

#include "FixtureFolder.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// The folder of the fixtures (Windows path), empty when the run has none.
inline CString SoundFixtureFolder()
{
    return FixtureFolder("KORVID_SOUND_FIXTURES");
}

inline CString SoundFixture(const wchar_t* name)
{
    return SoundFixtureFolder() + L"\\" + name;
}

// sox's decoding of a fixture: interleaved stereo floats.
inline std::vector<float> SoxReference(const wchar_t* name)
{
    std::ifstream in((SoundFixture(name) + L".ref").GetString(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The whole content of a file; empty when it cannot be read.
inline std::string FileBytes(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// soxi's duration of a fixture in seconds.
inline double SoxDuration(const wchar_t* name)
{
    std::ifstream in((SoundFixture(name) + L".dur").GetString());
    double seconds = -1;
    in >> seconds;
    return seconds;
}

#define REQUIRE_SOUND_FIXTURES()                                                                 \
    if (SoundFixtureFolder().IsEmpty()) GTEST_SKIP() << "KORVID_SOUND_FIXTURES is not set"

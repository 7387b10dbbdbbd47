// Generates test packs (setting file and volumes) from a small description,
// with the list of files an install must produce. Every field can be given a
// wrong value to test the reader's checks.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace packgen {

struct Dir {
    std::string name;
    int parent;
};

struct File {
    int dir;
    std::string name;
    uint32_t size;
    uint32_t seed;
};

struct Pack {
    std::string version = "1.10";
    uint32_t blockSize = 16;
    uint32_t blocksPerVolume = 2048;
    std::string packFolder = "Pack";
    std::string dataFolder = "data";
    std::string productName = "Test Pack";
    std::string text = "\n";
    // The licence written beside the setting file as "License.txt" (UTF-8); none when empty.
    std::string license;
    std::vector<Dir> dirs = {{"root", 0}};
    std::vector<File> files;
    uint32_t tableGap = 0;
    uint8_t keySeed = 1;
    // Field name and the value written over it after the pack was laid out
    // (see FieldNames in PackGen.cpp): numbers in decimal, texts as they are.
    std::vector<std::pair<std::string, std::string>> corruptions;
};

struct Expected {
    std::string path; // below the install base, "/" separated
    uint32_t size;
    uint32_t seed;
};

// The setting file before encryption, key included, corruptions applied.
std::vector<uint8_t> PlainSetting(const Pack& pack);
// The setting file as stored: the key, then the Camellia-256 body.
std::vector<uint8_t> EncryptedSetting(const Pack& pack);
// Writes folder/ifc.dat, the volumes under folder/dataFolder/ and the licence.
void Write(const Pack& pack, const std::string& folder);

std::vector<Expected> Manifest(const Pack& pack);
// Writes every file of the manifest as an install must produce it, below folder.
void WriteExpected(const Pack& pack, const std::string& folder);
uint32_t PayloadSize(const Pack& pack);
uint32_t VolumeCount(const Pack& pack);
// Byte offset of file i in the data stream.
uint64_t StreamOffset(const Pack& pack, size_t i);
// The bytes of a file with seed, from offset on.
void FileBytes(uint32_t seed, uint64_t offset, uint8_t* out, size_t count);
std::vector<uint8_t> FileBytes(uint32_t seed, uint32_t size);

// A format line of the text section: fields joined by tabs.
std::string Record(const std::vector<std::string>& fields);

} // namespace packgen

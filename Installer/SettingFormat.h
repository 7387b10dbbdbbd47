// Layout of the setting file "ifc.dat" and of the volume files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr char DAT_VERSION[16] = "1.10";
constexpr uint32_t NULL_FILE_ID = 0xFFFFFF;
constexpr uint32_t BPF_LIST[] = {2048, 4096, 8192};

constexpr size_t SETTING_KEY_SIZE = 32;
constexpr size_t SETTING_HEADER_SIZE = 1186;
constexpr size_t VOLUME_HEADER_SIZE = 512;

// The header fields the installer uses; the text fields keep their raw bytes.
struct SettingHeader {
    char version[16];
    char packFolder[64];
    uint32_t blockSize;
    uint32_t blocksPerVolume;
    uint32_t dirTableOffset;
    uint32_t dirCount;
    uint32_t fileTableOffset;
    uint32_t fileCount;
    char dataFolder[32];
    char productName[64];
};

#pragma pack(push, 1)
struct DirTable {
    uint16_t index;
    char name[128];
    uint16_t parent;
    uint16_t reserved;
    uint8_t firstFile[3];
};

struct FileTable {
    uint8_t index[3];
    char name[128];
    uint8_t next[3];
    uint8_t offset[5];
    uint8_t size[4];
};
#pragma pack(pop)
static_assert(sizeof(DirTable) == 137, "directory record layout");
static_assert(sizeof(FileTable) == 143, "file record layout");

// Little-endian unsigned value of count bytes.
uint64_t ReadLE(const uint8_t* bytes, int count);
void WriteLE(uint8_t* bytes, int count, uint64_t value);

// A text field: its bytes up to the first zero, at most its width.
std::string FieldText(const char* field, size_t width);
template <size_t N> std::string FieldText(const char (&field)[N]) { return FieldText(field, N); }

// Reads the header from the decrypted contents (at least SETTING_HEADER_SIZE bytes).
SettingHeader ReadSettingHeader(const std::vector<uint8_t>& contents);
// The header's consistency checks against a file of length bytes, in the order the reader applies them.
bool IsValidSettingHeader(const SettingHeader& header, uint64_t length);
// Byte-wise comparison of a 16-byte version field with DAT_VERSION.
bool IsSupportedVersion(const char* version);
bool IsBlocksPerVolumeValid(uint32_t blocksPerVolume);

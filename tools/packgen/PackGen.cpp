/*
 * Builds test packs in memory and on disk. PlainSetting lays out a fixed-size header, the text
 * section, a directory table and a file table, then overwrites named fields with corruption
 * values. EncryptedSetting encrypts everything after the first 32 bytes, keyed by those bytes.
 * Write stores that setting file, then cuts one continuous data stream, the files' bytes back to
 * back, into fixed-size volumes, each with a 512-byte header. File contents are never held:
 * FileBytes derives any byte range from a seed and an offset, so the volumes and WriteExpected
 * produce the same bytes.
 */
#include "PackGen.h"

#include "Camellia.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <sys/stat.h>

namespace packgen {

namespace {

// Fixed sizes of the setting header and of each directory and file record. All table offsets and
// record positions below are computed from them, so changing one moves every later field.
constexpr size_t HEADER_SIZE = 1186;
constexpr size_t DIR_SIZE = 137;
constexpr size_t FILE_SIZE = 143;
constexpr size_t VOLUME_HEADER = 512;

// Where a value lives in a buffer: its offset from a base, its width in bytes, and whether it is
// zero-padded text or a little-endian number.
struct Field {
    size_t offset;
    size_t size;
    bool text;
};

// Writes value little-endian into size bytes and drops the higher bytes. For example, 1187 in 3
// bytes gives A3 04 00, and any value from 2^24 up wraps.
void PutNumber(uint8_t* at, size_t size, uint64_t value)
{
    for (size_t i = 0; i < size; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Zero-fills the field first, then copies at most size bytes. Longer text is cut, and text that
// fills the field has no terminating zero.
void PutText(uint8_t* at, size_t size, const std::string& text)
{
    std::memset(at, 0, size);
    std::memcpy(at, text.data(), std::min(size, text.size()));
}

// Numeric fields parse the value as decimal with stoull, which throws on text that is not a
// number.
void Put(uint8_t* base, const Field& field, const std::string& value)
{
    if (field.text) PutText(base + field.offset, field.size, value);
    else PutNumber(base + field.offset, field.size, std::stoull(value));
}

// "name[i].member": the index and the member; false when name has no index.
bool SplitIndexed(const std::string& name, const std::string& prefix, size_t& index, std::string& member)
{
    // Requires the prefix followed by '[', so "dir" does not match "dirs". For example,
    // "file[2].size" gives index 2 and member "size"; a non-numeric index makes stoul throw.
    if (name.compare(0, prefix.size() + 1, prefix + "[") != 0) return false;
    size_t close = name.find("].", prefix.size());
    if (close == std::string::npos) throw std::invalid_argument("packgen: bad field " + name);
    index = std::stoul(name.substr(prefix.size() + 1, close - prefix.size() - 1));
    member = name.substr(close + 2);
    return true;
}

Field Member(const std::string& name, const std::vector<std::pair<std::string, Field>>& members)
{
    for (const auto& m : members)
        if (m.first == name) return m.second;
    throw std::invalid_argument("packgen: unknown field " + name);
}

// The text section starts right after the header, and the directory table right after the text.
// The file table follows the directories plus tableGap spare bytes. With text "\n", one directory
// and tableGap 0, these give 1187 and 1324.
size_t DirTableOffset(const Pack& pack) { return HEADER_SIZE + pack.text.size(); }
size_t FileTableOffset(const Pack& pack) { return DirTableOffset(pack) + pack.dirs.size() * DIR_SIZE + pack.tableGap; }

// Where a field of the setting file lies; false for fields outside it.
bool SettingField(const Pack& pack, const std::string& name, Field& field)
{
    // Header offsets are absolute. Directory and file member offsets are relative to one record,
    // and the table offset plus index times the record size is added below.
    static const std::vector<std::pair<std::string, Field>> header = {
        {"version", {32, 16, true}}, {"block_size", {64, 3, false}}, {"blocks_per_volume", {67, 3, false}},
        {"pack_folder", {342, 64, true}}, {"dir_offset", {662, 3, false}}, {"dir_count", {665, 3, false}},
        {"file_offset", {668, 3, false}}, {"file_count", {671, 3, false}}, {"data_folder", {674, 32, true}},
        {"product", {706, 64, true}}};
    static const std::vector<std::pair<std::string, Field>> dir = {
        {"index", {0, 2, false}}, {"name", {2, 128, true}}, {"parent", {130, 2, false}}, {"first", {134, 3, false}}};
    static const std::vector<std::pair<std::string, Field>> file = {
        {"index", {0, 3, false}}, {"name", {3, 128, true}}, {"next", {131, 3, false}},
        {"offset", {134, 5, false}}, {"size", {139, 4, false}}};
    size_t index;
    std::string member;
    if (SplitIndexed(name, "dir", index, member)) {
        field = Member(member, dir);
        // Example: "dir[1].name" lands at 2 + 1187 + 1 × 137 = 1326 with the default text and one
        // directory. The index is not bounded here; PlainSetting checks the field's end instead.
        field.offset += DirTableOffset(pack) + index * DIR_SIZE;
    } else if (SplitIndexed(name, "file", index, member)) {
        field = Member(member, file);
        field.offset += FileTableOffset(pack) + index * FILE_SIZE;
    } else if (name.compare(0, 7, "volume[") == 0 || name == "setting.length") {
        return false;
    } else {
        field = Member(name, header);
    }
    return true;
}

// Advances state by a fixed step and returns a mixed value of it. FileBytes builds a fresh state
// for each 8-byte word and calls this once per word.
uint64_t Next(uint64_t& state)
{
    // splitmix64: fast, and every seed gives its own sequence.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing before the check lets a failure during the final flush raise the error too.
    out.close();
    if (!out) throw std::runtime_error("packgen: cannot write " + path);
}

void MakeFolders(const std::string& path)
{
    // Creates each prefix that ends at a '/', then the whole path, ignoring mkdir results so
    // existing folders are accepted. For example, "out/a/b" makes "out", then "out/a", then
    // "out/a/b".
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (!part.empty()) ::mkdir(part.c_str(), 0755);
        if (slash == std::string::npos) break;
    }
}

// The corruption's value for name, or null.
const std::string* Corruption(const Pack& pack, const std::string& name)
{
    // Returns the first entry with that name.
    for (const auto& c : pack.corruptions)
        if (c.first == name) return &c.second;
    return nullptr;
}

} // namespace

std::string Record(const std::vector<std::string>& fields)
{
    std::string line;
    // A tab goes only between fields, never at the end; an empty vector gives an empty line.
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line;
}

uint32_t PayloadSize(const Pack& pack) { return pack.blockSize * pack.blocksPerVolume; }

// Sums the sizes of the files before i, so passing files.size() gives the length of the whole
// stream.
uint64_t StreamOffset(const Pack& pack, size_t i)
{
    uint64_t offset = 0;
    for (size_t k = 0; k < i; ++k) offset += pack.files[k].size;
    return offset;
}

uint32_t VolumeCount(const Pack& pack)
{
    uint64_t total = StreamOffset(pack, pack.files.size());
    // Rounds up and never returns less than 1. With the default payload of 16 × 2048 = 32768
    // bytes, an empty pack or 32768 bytes of files gives 1 volume, and 32769 bytes gives 2.
    return static_cast<uint32_t>(std::max<uint64_t>(1, (total + PayloadSize(pack) - 1) / PayloadSize(pack)));
}

std::vector<uint8_t> PlainSetting(const Pack& pack)
{
    size_t end = FileTableOffset(pack) + pack.files.size() * FILE_SIZE;
    // Rounded up to a multiple of 16 so the part after the 32-byte key is whole 16-byte cipher
    // blocks. With the defaults and two files, end 1610 becomes 1616, and the padding stays zero.
    std::vector<uint8_t> bytes((end + 15) / 16 * 16, 0);
    uint8_t* b = bytes.data();
    // The key bytes come from keySeed alone: keySeed 1 gives 31, 38, 45 and so on, each truncated
    // to one byte.
    for (size_t i = 0; i < 32; ++i) b[i] = static_cast<uint8_t>(pack.keySeed * 31 + i * 7);
    PutText(b + 32, 16, pack.version);
    PutNumber(b + 64, 3, pack.blockSize);
    PutNumber(b + 67, 3, pack.blocksPerVolume);
    PutText(b + 342, 64, pack.packFolder);
    PutNumber(b + 662, 3, DirTableOffset(pack));
    PutNumber(b + 665, 3, pack.dirs.size());
    PutNumber(b + 668, 3, FileTableOffset(pack));
    PutNumber(b + 671, 3, pack.files.size());
    PutText(b + 674, 32, pack.dataFolder);
    PutText(b + 706, 64, pack.productName);
    std::memcpy(b + HEADER_SIZE, pack.text.data(), pack.text.size());

    for (size_t d = 0; d < pack.dirs.size(); ++d) {
        uint8_t* rec = b + DirTableOffset(pack) + d * DIR_SIZE;
        PutNumber(rec, 2, d);
        PutText(rec + 2, 128, pack.dirs[d].name);
        // Directory 0 always stores parent 0, whatever dirs[0].parent holds.
        PutNumber(rec + 130, 2, d ? pack.dirs[d].parent : 0);
        size_t first = 0;
        while (first < pack.files.size() && pack.files[first].dir != static_cast<int>(d)) ++first;
        PutNumber(rec + 134, 3, first < pack.files.size() ? first + 1 : 0);
    }
    uint64_t offset = 0;
    for (size_t f = 0; f < pack.files.size(); ++f) {
        uint8_t* rec = b + FileTableOffset(pack) + f * FILE_SIZE;
        // A file links to the next one only when the next file in the list is in the same
        // directory. So a directory's files chain fully only when they are listed one after
        // another.
        bool chained = f + 1 < pack.files.size() && pack.files[f + 1].dir == pack.files[f].dir;
        // Files are numbered from 1, so the following file's number is f + 2; a next value of 0
        // ends the chain.
        PutNumber(rec, 3, f + 1);
        PutText(rec + 3, 128, pack.files[f].name);
        PutNumber(rec + 131, 3, chained ? f + 2 : 0);
        // This is the same running total StreamOffset computes, so each offset points into the
        // data stream Write lays out.
        PutNumber(rec + 134, 5, offset);
        PutNumber(rec + 139, 4, pack.files[f].size);
        offset += pack.files[f].size;
    }
    // Corruptions are applied after the layout, so they overwrite computed values, and a later
    // entry for the same field wins. A field reaching past the buffer throws instead of writing.
    for (const auto& c : pack.corruptions) {
        Field field;
        if (SettingField(pack, c.first, field)) {
            if (field.offset + field.size > bytes.size()) throw std::invalid_argument("packgen: field outside the file: " + c.first);
            Put(b, field, c.second);
        }
    }
    return bytes;
}

std::vector<uint8_t> EncryptedSetting(const Pack& pack)
{
    std::vector<uint8_t> bytes = PlainSetting(pack);
    CCamellia256 cipher(bytes.data(), true);
    cipher.Blocks(bytes.data() + 32, bytes.size() - 32);
    // Applied after encryption: it cuts the stored file, or zero-extends it when the value is
    // larger.
    if (const std::string* length = Corruption(pack, "setting.length")) bytes.resize(std::stoul(*length));
    return bytes;
}

void Write(const Pack& pack, const std::string& folder)
{
    MakeFolders(folder);
    std::vector<uint8_t> setting = EncryptedSetting(pack);
    WriteFile(folder + "/ifc.dat", setting.data(), setting.size());
    if (!pack.license.empty())
        WriteFile(folder + "/License.txt", reinterpret_cast<const uint8_t*>(pack.license.data()), pack.license.size());

    std::string volumes = folder + "/" + pack.dataFolder;
    // Backslashes in dataFolder become '/', so "data\sub" turns into nested folders.
    std::replace(volumes.begin(), volumes.end(), '\\', '/');
    MakeFolders(volumes);
    const uint32_t payload = PayloadSize(pack);
    // One buffer is reused and cleared for each volume. The unused tail of the last volume is
    // therefore zeros, and every volume is 512 + payload bytes unless cut.
    std::vector<uint8_t> buffer(VOLUME_HEADER + payload);
    size_t file = 0;
    uint64_t fileStart = 0;
    for (uint32_t v = 1; v <= VolumeCount(pack); ++v) {
        std::string prefix = "volume[" + std::to_string(v) + "].";
        std::fill(buffer.begin(), buffer.end(), 0);
        PutText(buffer.data(), 16, pack.version);
        PutNumber(buffer.data() + 16, 3, VOLUME_HEADER);
        if (const std::string* version = Corruption(pack, prefix + "version")) PutText(buffer.data(), 16, *version);
        if (const std::string* at = Corruption(pack, prefix + "payload_offset")) PutNumber(buffer.data() + 16, 3, std::stoul(*at));
        // Volume v covers stream bytes [begin, end). Each file overlapping that range copies its
        // overlap to the matching position after the header.
        uint64_t begin = uint64_t(v - 1) * payload, end = begin + payload;
        while (file < pack.files.size() && fileStart < end) {
            const File& f = pack.files[file];
            uint64_t from = std::max(begin, fileStart), to = std::min(end, fileStart + f.size);
            if (from < to) FileBytes(f.seed, from - fileStart, buffer.data() + VOLUME_HEADER + (from - begin), to - from);
            // A file running past this volume stays current, so the next volume continues it. For
            // example, with payload 32768 and files of 30000 and 10000 bytes, volume 1 gets the
            // first file and 2768 bytes of the second, and volume 2 gets the remaining 7232.
            if (fileStart + f.size > end) break;
            fileStart += f.size;
            ++file;
        }
        // A missing volume is skipped only after its files were consumed, so later volumes keep
        // their stream positions.
        if (Corruption(pack, prefix + "missing")) continue;
        size_t length = buffer.size();
        if (const std::string* cut = Corruption(pack, prefix + "length")) length = std::stoul(*cut);
        char name[16];
        // Seven-digit names: volume 1 is "0000001.ifc".
        std::snprintf(name, sizeof name, "%07u", v);
        WriteFile(volumes + "/" + name + ".ifc", buffer.data(), length);
    }
}

std::vector<Expected> Manifest(const Pack& pack)
{
    std::vector<Expected> files;
    for (const File& f : pack.files) {
        std::string path = f.name;
        // Prefixes directory names up the parent chain until directory 0, whose name is never
        // included. For example, a file "x.bin" in directory 1, named "sub" under the root, gives
        // "sub/x.bin".
        for (int d = f.dir; d != 0; d = pack.dirs[d].parent) path = pack.dirs[d].name + "/" + path;
        files.push_back({path, f.size, f.seed});
    }
    return files;
}

void FileBytes(uint32_t seed, uint64_t offset, uint8_t* out, size_t count)
{
    // Each 8-byte word depends only on the seed and the word's index, so any range is reproducible
    // without the bytes before it. For example, offset 13 starts at word 1, byte 5.
    uint64_t word = offset / 8;
    size_t skip = offset % 8;
    while (count > 0) {
        uint64_t state = (uint64_t(seed) << 40) ^ word++;
        uint64_t value = Next(state);
        // Bytes are taken low byte first, and skip applies only to the first word.
        for (size_t i = skip; i < 8 && count > 0; ++i, --count) *out++ = static_cast<uint8_t>(value >> (8 * i));
        skip = 0;
    }
}

std::vector<uint8_t> FileBytes(uint32_t seed, uint32_t size)
{
    std::vector<uint8_t> bytes(size);
    FileBytes(seed, 0, bytes.data(), size);
    return bytes;
}

void WriteExpected(const Pack& pack, const std::string& folder)
{
    for (const Expected& e : Manifest(pack)) {
        std::string path = folder + "/" + e.path;
        // folder + "/" guarantees rfind finds a slash; the file's folders are created before it is
        // written.
        MakeFolders(path.substr(0, path.rfind('/')));
        std::vector<uint8_t> bytes = FileBytes(e.seed, e.size);
        WriteFile(path, bytes.data(), bytes.size());
    }
}

} // namespace packgen

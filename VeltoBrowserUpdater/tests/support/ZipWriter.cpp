/*
 * Builds a zip archive in memory, one entry at a time: a local header, the name and the stored
 * data go into the archive, while the matching central-directory record grows in a separate
 * string. After the loop the directory is appended and an end record closes the archive. One
 * lambda writes the fields both headers share, so both always state the same method, CRC and
 * sizes. The overrides in ZipEntrySpec let a test flip the CRC, misstate the uncompressed size or
 * cut one body.
 */
#include "ZipWriter.h"

#include <stdexcept>
#include <zlib.h>

namespace {

// Little-endian, low byte first, as zip requires: 0x0403 becomes the bytes 03 04.
void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value)
{
    // Low half first, so 0x04034b50 is written as 50 4B 03 04.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::string Deflate(const std::string& data)
{
    z_stream stream{};
    // Negative window bits make zlib write raw deflate data, with no zlib header or checksum,
    // which is what zip method 8 stores.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound gives the worst-case size, so the single Z_FINISH call has room for the whole
    // output; the string is then cut to total_out.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

std::string MakeZip(const std::vector<ZipEntrySpec>& entries, int truncateBodyOf)
{
    std::string archive, directory;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZipEntrySpec& entry = entries[i];
        // The CRC is taken over the uncompressed data, before deflating, as zip defines it.
        uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                                   static_cast<uInt>(entry.data.size())));
        // Inverting all 32 bits guarantees a mismatch with the real CRC.
        if (entry.badCrc)
            crc ^= 0xFFFFFFFF;
        std::string stored = entry.deflate ? Deflate(entry.data) : entry.data;
        uint32_t size = entry.declaredSize >= 0 ? static_cast<uint32_t>(entry.declaredSize)
                                                : static_cast<uint32_t>(entry.data.size());
        uint32_t method = entry.deflate ? 8 : 0;
        // The local header's offset is taken before it is written; the central record points back
        // to it.
        uint32_t offset = static_cast<uint32_t>(archive.size());
        auto common = [&](std::string& out) {
            Put16(out, 20);     // version needed
            Put16(out, 0);      // flags
            Put16(out, method);
            Put16(out, 0);      // time
            Put16(out, 0x21);   // date
            Put32(out, crc);
            Put32(out, static_cast<uint32_t>(stored.size()));
            Put32(out, size);
            Put16(out, static_cast<uint32_t>(entry.name.size()));
            Put16(out, 0);      // extra length
        };
        Put32(archive, 0x04034b50);
        common(archive);
        archive += entry.name;
        // Only this entry's stored bytes are halved (10 become 5), while both headers still
        // announce the full compressed size.
        archive += static_cast<int>(i) == truncateBodyOf ? stored.substr(0, stored.size() / 2) : stored;

        Put32(directory, 0x02014b50);
        // The high byte 3 marks a Unix maker, so readers look at the mode in the external
        // attributes; 20 is the version.
        Put16(directory, entry.unixMode ? (3 << 8) | 20 : 20); // made by: Unix or DOS
        common(directory);
        Put16(directory, 0); // comment length
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        // The Unix mode goes into the upper 16 bits of the external attributes, where KindOfEntry
        // looks for it.
        Put32(directory, entry.unixMode << 16);
        Put32(directory, offset);
        directory += entry.name;
    }
    // The directory starts right after the last local entry.
    uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    archive += directory;
    // End record: both disk numbers 0, the entry count on this disk and in total, the directory's
    // size and offset, and an empty comment.
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<uint32_t>(entries.size()));
    Put16(archive, static_cast<uint32_t>(entries.size()));
    Put32(archive, static_cast<uint32_t>(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    return archive;
}

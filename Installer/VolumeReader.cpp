/*
 * Loads one volume's payload at a time into a single buffer of fixed size. A volume file is read
 * only when a number other than the one held is asked for. Each failure throws a Fault carrying
 * the volume's path.
 */
#include "VolumeReader.h"

#include "BitBuffer.h"
#include "FileDescriptor.h"
#include "SettingFormat.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads until count bytes arrived; false on an error or an early end.
bool ReadFully(int fd, uint8_t* dest, size_t count)
{
    while (count > 0) {
        ssize_t got = ::read(fd, dest, count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        dest += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

CVolumeReader::CVolumeReader(std::string folder, uint32_t payloadSize)
    : m_folder(std::move(folder)), m_payloadSize(payloadSize), m_buffer(new uint8_t[payloadSize])
{
}

std::string CVolumeReader::VolumePath(const std::string& folder, uint32_t number)
{
    char name[32];
    // Seven zero-padded digits: volume 12 in folder "/v/" becomes "/v/0000012.ifc".
    std::snprintf(name, sizeof name, "%07u", number);
    return folder + name + ".ifc";
}

const uint8_t* CVolumeReader::Payload(uint32_t number)
{
    if (number != m_current) Load(number);
    return m_buffer.get();
}

void CVolumeReader::Load(uint32_t number)
{
    // The buffer is about to be overwritten: until the load completes it holds no volume.
    m_current = 0;
    std::string path = VolumePath(m_folder, number);
    CFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) throw Fault{Fault::CANNOT_OPEN, path};
    uint8_t header[VOLUME_HEADER_SIZE];
    if (!ReadFully(fd.Get(), header, sizeof header)) throw Fault{Fault::BROKEN, path};
    BitBuffer bits(0);
    bits.Load(header, sizeof header);
    char version[16];
    // The header holds a 128-bit version and then a 24-bit payload offset, read from the bit
    // buffer in that order.
    bits.Read(128, reinterpret_cast<uint8_t*>(version));
    uint32_t payloadOffset = static_cast<uint32_t>(bits.Read(24));
    if (!IsSupportedVersion(version)) throw Fault{Fault::BROKEN, path};
    // The whole payload must follow the offset. A short file throws BROKEN and leaves m_current at
    // 0, so the next Payload call reads the volume again, whatever its number.
    if (::lseek(fd.Get(), payloadOffset, SEEK_SET) != static_cast<off_t>(payloadOffset)
        || !ReadFully(fd.Get(), m_buffer.get(), m_payloadSize))
        throw Fault{Fault::BROKEN, path};
    m_current = number;
    ++m_loads;
}

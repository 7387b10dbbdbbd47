// Reads whole volume payloads, one volume at a time, into one buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CVolumeReader {
public:
    // Why a volume could not be used; path names the volume.
    struct Fault {
        enum Kind { CANNOT_OPEN, BROKEN } kind;
        std::string path;
    };

    // folder ends with "/"; every volume's payload holds payloadSize bytes.
    CVolumeReader(std::string folder, uint32_t payloadSize);

    // The payload of volume number (from 1), read unless it is the one held; throws Fault.
    const uint8_t* Payload(uint32_t number);
    uint32_t PayloadSize() const { return m_payloadSize; }
    // How many volumes were read so far.
    uint32_t Loads() const { return m_loads; }

    static std::string VolumePath(const std::string& folder, uint32_t number);

private:
    void Load(uint32_t number);

    std::string m_folder;
    uint32_t m_payloadSize;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_current = 0;
    uint32_t m_loads = 0;
};

/*
 * Tests CVolumeReader, which returns a volume's payload by number from the data folder and counts
 * its loads from disk. A repeated request for the volume just loaded costs no load, and a failed
 * load leaves nothing cached.
 */
#include "InstallerTestSupport.h"

#include "VolumeReader.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(VolumeReaderTest, EachVolumeIsReadOnceWhileItIsNeeded)
{
    CTempFolder temp;
    packgen::Pack pack = StandardPack();
    packgen::Write(pack, temp.Path());
    const uint32_t P = packgen::PayloadSize(pack);
    CVolumeReader reader(temp.Path() + "/data/", P);
    // Volume names are the number zero-padded to seven digits, plus .ifc.
    EXPECT_EQ(temp.Path() + "/data/0000003.ifc", CVolumeReader::VolumePath(temp.Path() + "/data/", 3));

    // kick one.wav starts at stream byte 50000: volume 2, position 50000 - P.
    std::vector<uint8_t> kick = packgen::FileBytes(3, 50000);
    const uint8_t* payload = reader.Payload(2);
    // Byte 50000 lies in volume 2 when P <= 50000 < 2P. The file's first 2P - 50000 bytes end
    // volume 2, and its next P bytes fill all of volume 3.
    EXPECT_EQ(0, std::memcmp(payload + (50000 - P), kick.data(), 2 * P - 50000));
    payload = reader.Payload(3);
    EXPECT_EQ(0, std::memcmp(payload, kick.data() + (2 * P - 50000), P));
    reader.Payload(3);
    EXPECT_EQ(2u, reader.Loads());
    reader.Payload(1);
    EXPECT_EQ(3u, reader.Loads());
}

TEST(VolumeReaderTest, ABrokenVolumeIsNotKeptAsLoaded)
{
    CTempFolder temp;
    packgen::Pack pack = StandardPack();
    pack.corruptions = {{"volume[2].length", "600"}};
    packgen::Write(pack, temp.Path());
    CVolumeReader reader(temp.Path() + "/data/", packgen::PayloadSize(pack));
    reader.Payload(1);
    EXPECT_THROW(reader.Payload(2), CVolumeReader::Fault);
    // The buffer was overwritten by the failed read: volume 1 must be read again.
    reader.Payload(1);
    // Only successful loads count: volume 1 twice gives 2, and the failed volume 2 adds none.
    EXPECT_EQ(2u, reader.Loads());
}

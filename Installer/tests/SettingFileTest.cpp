/*
 * Tests reading the setting file (ifc.dat) and the volume files that packgen writes. Packs of many
 * shapes are generated, loaded through CInstallerTest and installed, and the header fields,
 * strings, install path and installed files are compared with the pack. The text part's format
 * sections are checked for how they parse. Damaged packs, made by letting packgen override single
 * fields, must be refused with the right message, either when the setting file loads or later
 * during Install, leaving no temporary files behind.
 */
#include "InstallerTestSupport.h"

#include "RuntimeError.h"
#include "Strings.h"

#include <gtest/gtest.h>

using packgen::Pack;
using packgen::Record;

namespace {

// A pack shape for the round trip: shape edits StandardPack, and volumes is the number of volume
// files packgen must compute for the result.
struct RoundTrip {
    const char* name;
    std::function<void(Pack&)> shape;
    uint32_t volumes;
};

// Builds depth folders, each nested in the level before it (parent d - 1), with one file per level
// whose size is d * 1000. For depth 14, level 14 holds f14.bin of 14000 bytes.
Pack OneFilePerDir(int depth)
{
    Pack pack;
    for (int d = 1; d <= depth; ++d) {
        pack.dirs.push_back({"level " + std::to_string(d), d - 1});
        pack.files.push_back({d, "f" + std::to_string(d) + ".bin", static_cast<uint32_t>(d * 1000), static_cast<uint32_t>(d)});
    }
    return pack;
}

} // namespace

TEST(SettingFileTest, PacksRoundTripThroughTheInstall)
{
    // P is one volume's payload for StandardPack's block settings; the exactly-filling case and
    // its expected count of 4 depend on it.
    const uint32_t P = 16 * 2048;
    const RoundTrip cases[] = {
        {"one volume", [](Pack& p) { p.files = {{1, "loop.wav", 1000, 9}}; }, 1},
        {"files crossing volume borders", [](Pack&) {}, 6},
        {"files exactly filling volumes", [P](Pack& p) {
             // a.wav fills volume 1, b.wav fills volumes 2 and 3, and c.aif's single byte opens
             // volume 4.
             p.files = {{1, "a.wav", P, 1}, {1, "b.wav", 2 * P, 2}, {4, "c.aif", 1, 3}};
         }, 4},
        {"deep folders", [](Pack& p) { p = OneFilePerDir(14); p.text = "\n"; }, 4},
        {"large blocks, a gap between the tables, a nested data folder", [](Pack& p) {
             // Changes block size and volume size, leaves space between the two tables, and puts
             // the volumes under a two-level folder written with a backslash, which loading must
             // turn into a path.
             p.blockSize = 8;
             p.blocksPerVolume = 8192;
             p.tableGap = 37;
             p.dataFolder = "data\\vol";
         }, 3},
        {"many small files", [](Pack& p) {
             // 300 files, 100 per folder over folders 1 to 3, with sizes 200 to 499, so each
             // folder's chain holds 100 files.
             p.files.clear();
             for (uint32_t i = 0; i < 300; ++i)
                 p.files.push_back({1 + static_cast<int>(i / 100), "s" + std::to_string(i) + ".wav", 200 + i, i + 1});
         }, 4},
        {"the older version 1.09", [](Pack& p) { p.version = "1.09"; }, 6},
        {"Japanese names", [](Pack& p) {
             // Non-ASCII folder, file and pack-folder names must carry through into the install
             // path and the installed files.
             p.dirs[2].name = "ドラム ループ";
             p.files[1].name = "スネア（強）.wav";
             p.packFolder = "サンプル集";
         }, 6},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh StandardPack, so no shape leaks into the next case.
        Pack pack = StandardPack();
        c.shape(pack);
        // VolumeCount checks the generator's own layout first, so a wrong expectation is told
        // apart from a reader fault.
        EXPECT_EQ(c.volumes, packgen::VolumeCount(pack));
        CInstallerTest t;
        t.Load(pack);
        // Loading must carry the header's block size and file count into the application, set the
        // product name string, and build the fixed install path as soundroot/ plus the pack
        // folder.
        EXPECT_EQ(pack.blockSize, t.application.header.blockSize);
        EXPECT_EQ(pack.files.size(), t.application.header.fileCount);
        EXPECT_EQ(CFString("Test Pack"), strings.Get(STR_GROUP_WORDS, STR_ID_PRODUCT_NAME));
        EXPECT_EQ(CFString("soundroot/") + CFString(pack.packFolder), t.application.fixedInstallPath);
        CFakePage page;
        CFString error;
        ASSERT_TRUE(t.Install(page, error)) << error.ToString();
        // A pack install counts one progress step per file and ends full.
        EXPECT_EQ(static_cast<int>(pack.files.size()), page.max_);
        EXPECT_EQ(page.max_, page.pos_);
        t.ExpectInstalled(pack);
    }
}

TEST(SettingFileTest, FormatSectionsAreRead)
{
    CInstallerTest t;
    Pack pack = StandardPack();
    pack.text = "intro line\n[DIR_SOUND]\n Begin \n\n" + Record({"#1", " WAV 24 ", "root\\Loops\\Drums", "x"}) + "\n"
        + Record({"#2", "AIFF", "root\\"}) + "\nEND\n[dir_patch]\nbegin\n" + Record({"#7", "EXS", "root\\EXS"}) + "\n"
        + Record({"#8", "NN", "root\\NN", "#2"}) + "\nend\n";
    t.Load(pack);
    const CApplication& a = t.application;
    ASSERT_EQ(2u, a.soundNumbers.size());
    EXPECT_EQ(CFString("WAV 24"), a.SoundName(0));
    EXPECT_EQ(CFString("Loops/Drums/"), a.soundPaths[0]);
    EXPECT_EQ(CFString(""), a.soundPaths[1]);
    ASSERT_EQ(2u, a.patchNumbers.size());
    EXPECT_EQ(CFString(""), a.PatchPairNumber(0));
    EXPECT_EQ(CFString("#2"), a.PatchPairNumber(1));
    // No format starts selected after loading.
    EXPECT_EQ(std::vector<bool>(2, false), a.soundSelected);
    EXPECT_EQ(std::vector<bool>(2, false), a.patchSelected);
    // SoundName checks its index: 2 is past the two loaded formats.
    EXPECT_THROW(a.SoundName(2), std::out_of_range);

    // A section without "begin" holds no formats and is no error.
    pack.text = "[dir_sound]\n" + Record({"#1", "WAV", "root\\WAV"}) + "\n";
    // Loading again replaces the earlier formats instead of adding to them.
    t.Load(pack);
    EXPECT_TRUE(t.application.soundNumbers.empty());
}

namespace {

// A damage and where its refusal must show: message is the number passed to Message, and
// duringInstall tells whether LoadSetting already throws or only Install fails.
struct Corruption {
    const char* name;
    std::function<void(Pack&)> damage;
    int message;
    // The path the message names, relative to the data folder; empty for none.
    const char* path;
    bool duringInstall;
};

// Queues an override of one named field, which packgen applies when it writes the pack.
void Set(Pack& p, const char* field, const std::string& value) { p.corruptions.emplace_back(field, value); }

// Replaces the whole text part with one sound section and one patch section, each holding the
// given records between begin and end; the patch section may be empty.
void Text(Pack& p, const std::string& sound, const std::string& patch = "")
{
    p.text = "[dir_sound]\nbegin\n" + sound + "\nend\n[dir_patch]\nbegin\n" + patch + "\nend\n";
}

} // namespace

TEST(SettingFileTest, DamagedPacksAreRefusedWithTheirMessage)
{
    // A valid sound record, reused by the cases that need one.
    const std::string wav = Record({"#1", "WAV", "root\\WAV"});
    // Header, folder-name and text faults are caught by LoadSetting. Faults in the directory and
    // file records and in the volume files surface only during Install, and volume faults name the
    // volume file instead of ifc.dat.
    const Corruption cases[] = {
        {"40 bytes", [](Pack& p) { Set(p, "setting.length", "40"); }, 18, "ifc.dat", false},
        {"16 bytes", [](Pack& p) { Set(p, "setting.length", "16"); }, 18, "ifc.dat", false},
        {"shorter than the header", [](Pack& p) { Set(p, "setting.length", "1024"); }, 18, "ifc.dat", false},
        {"version 1.2", [](Pack& p) { Set(p, "version", "1.2"); }, 18, "ifc.dat", false},
        {"version 1.100", [](Pack& p) { Set(p, "version", "1.100"); }, 18, "ifc.dat", false},
        {"block size 0", [](Pack& p) { Set(p, "block_size", "0"); }, 18, "ifc.dat", false},
        {"blocks per volume 1000", [](Pack& p) { Set(p, "blocks_per_volume", "1000"); }, 18, "ifc.dat", false},
        {"no directory", [](Pack& p) { Set(p, "dir_count", "0"); }, 18, "ifc.dat", false},
        {"no text section", [](Pack& p) { Set(p, "dir_offset", "1186"); }, 18, "ifc.dat", false},
        {"directories over the file table", [](Pack& p) { Set(p, "dir_count", "20"); }, 18, "ifc.dat", false},
        {"file table past the end", [](Pack& p) { Set(p, "file_count", "9"); }, 18, "ifc.dat", false},
        {"pack folder ..", [](Pack& p) { p.packFolder = ".."; }, 18, "ifc.dat", false},
        {"pack folder with a slash", [](Pack& p) { p.packFolder = "a/b"; }, 18, "ifc.dat", false},
        {"empty pack folder", [](Pack& p) { p.packFolder = ""; }, 18, "ifc.dat", false},
        {"path Root\\WAV", [=](Pack& p) { Text(p, Record({"#1", "WAV", "Root\\WAV"})); }, 18, "ifc.dat", false},
        {"number without #", [=](Pack& p) { Text(p, Record({"1", "WAV", "root\\WAV"})); }, 18, "ifc.dat", false},
        {"two fields", [=](Pack& p) { Text(p, Record({"#1", "WAV"})); }, 18, "ifc.dat", false},
        {"empty name", [=](Pack& p) { Text(p, Record({"#1", " ", "root\\WAV"})); }, 18, "ifc.dat", false},
        {"repeated sound number", [=](Pack& p) { Text(p, wav + "\n" + wav); }, 18, "ifc.dat", false},
        {"pair names no sound format", [=](Pack& p) { Text(p, wav, Record({"#5", "EXS", "root\\EXS", "#3"})); }, 18, "ifc.dat", false},
        {"patch repeats a sound number", [=](Pack& p) { Text(p, wav, Record({"#1", "EXS", "root\\EXS"})); }, 18, "ifc.dat", false},
        {"end before begin", [](Pack& p) { p.text = "[dir_sound]\nend\nbegin\nend\n"; }, 18, "ifc.dat", false},
        {"no end", [=](Pack& p) { p.text = "[dir_sound]\nbegin\n" + wav + "\n"; }, 18, "ifc.dat", false},
        {"next skips a record", [](Pack& p) { Set(p, "file[1].next", "4"); }, 18, "ifc.dat", true},
        {"parent is itself", [](Pack& p) { Set(p, "dir[2].parent", "2"); }, 18, "ifc.dat", true},
        {"directory index out of order", [](Pack& p) { Set(p, "dir[3].index", "9"); }, 18, "ifc.dat", true},
        {"file index repeated", [](Pack& p) { Set(p, "file[2].index", "2"); }, 18, "ifc.dat", true},
        {"unreachable file", [](Pack& p) { Set(p, "dir[4].first", "0"); }, 18, "ifc.dat", true},
        {"chain past the table", [](Pack& p) { Set(p, "file[6].next", "8"); }, 18, "ifc.dat", true},
        {"directory ..", [](Pack& p) { Set(p, "dir[1].name", ".."); }, 18, "ifc.dat", true},
        {"directory .", [](Pack& p) { Set(p, "dir[2].name", "."); }, 18, "ifc.dat", true},
        {"empty directory name", [](Pack& p) { Set(p, "dir[2].name", ""); }, 18, "ifc.dat", true},
        {"file name with a slash", [](Pack& p) { Set(p, "file[0].name", "../../../escape"); }, 18, "ifc.dat", true},
        {"file name with a control character", [](Pack& p) { Set(p, "file[0].name", "a\tb"); }, 18, "ifc.dat", true},
        {"file name ..", [](Pack& p) { Set(p, "file[3].name", ".."); }, 18, "ifc.dat", true},
        {"missing volume", [](Pack& p) { Set(p, "volume[2].missing", "1"); }, 19, "data/0000002.ifc", true},
        {"short volume header", [](Pack& p) { Set(p, "volume[3].length", "100"); }, 18, "data/0000003.ifc", true},
        {"short payload", [](Pack& p) { Set(p, "volume[3].length", "1000"); }, 18, "data/0000003.ifc", true},
        {"volume version 1.2", [](Pack& p) { Set(p, "volume[1].version", "1.2"); }, 18, "data/0000001.ifc", true},
        {"payload offset past the end", [](Pack& p) { Set(p, "volume[2].payload_offset", "600"); }, 18, "data/0000002.ifc", true},
    };
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.name);
        Pack pack = StandardPack();
        c.damage(pack);
        CInstallerTest t;
        // Message receives the full path: the data folder plus the case's relative path.
        CFString expected = Message(c.message, t.data + "/" + c.path);
        // Load-time faults call LoadSetting directly on the written pack, so the thrown
        // RuntimeError's message can be compared.
        if (!c.duringInstall) {
            packgen::Write(pack, t.data);
            try {
                t.application.LoadSetting(CFString(t.data + "/ifc.dat"));
                // Reaching this line means the damaged file was accepted.
                ADD_FAILURE() << "loaded";
            } catch (const RuntimeError& e) {
                EXPECT_EQ(expected.ToString(), e.Message().ToString());
            }
            continue;
        }
        // Install-time faults must load without throwing, which proves they are not caught
        // earlier.
        ASSERT_NO_THROW(t.Load(pack));
        CFakePage page;
        CFString error;
        EXPECT_FALSE(t.Install(page, error));
        EXPECT_EQ(expected.ToString(), error.ToString());
        // Nothing is left half-written under a target name.
        for (const std::string& file : ListFiles(t.destination)) EXPECT_EQ(std::string::npos, file.find(".~")) << file;
    }
}

// A missing setting file gives message 25, with no path in its text, unlike the damaged-file
// messages.
TEST(SettingFileTest, MissingSettingFileHasItsOwnMessage)
{
    CInstallerTest t;
    try {
        t.application.LoadSetting(CFString(t.temp / "none/ifc.dat"));
        ADD_FAILURE() << "loaded";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(Message(25).ToString(), e.Message().ToString());
    }
}

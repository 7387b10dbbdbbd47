/*
 * Plays each stored wizard script, one per language, and compares its transcript with the stored
 * one. The cases differ in where the pack lies relative to the bundle and in which old files
 * already sit at the destination.
 */
#include "WizardTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

std::string Source(const std::string& name)
{
    return std::string(INSTALLER_TESTS_DIR) + "/wizard/" + name;
}

} // namespace

// Each script walks the wizard in one language; its transcript must equal the
// stored one. UPDATE_TRANSCRIPTS=1 rewrites the stored transcripts instead.
TEST(WizardTranscriptTest, ScriptsGiveTheirTranscripts)
{
    struct Case {
        const char* name;
        bool packBesideProgram;
        std::vector<std::string> oldFiles;
        const char* destination;
    } cases[] = {
        {"walk_en", true, {"WAV/loop.wav", "WAV/Drums/snare.wav"}, "home/Music/Packs/soundroot/Pack/"},
        {"walk_jp", false, {"WAV/loop.wav"}, "dest/soundroot/Pack/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWizardTest t(c.packBesideProgram);
        std::string destination = t.temp / c.destination;
        for (const std::string& old : c.oldFiles) {
            // The old files are planted first, so the walk meets existing files. The folder part
            // keeps its slash: "WAV/Drums/snare.wav" gives "WAV/Drums/".
            MakeFolders(destination + old.substr(0, old.rfind('/') + 1));
            WriteFile(destination + old, "old");
        }
        std::string transcript = t.Run(ReadFile(Source(std::string(c.name) + ".script")));
        const std::string stored = Source(std::string(c.name) + ".transcript");
        // Any value of the variable rewrites the stored file before the comparison, which then
        // passes.
        if (std::getenv("UPDATE_TRANSCRIPTS")) WriteFile(stored, transcript);
        EXPECT_EQ(ReadFile(stored), transcript);
    }
}

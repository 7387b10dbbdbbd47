/*
 * Writes a small property list and checks that string values are read, and that an integer value,
 * a missing key and a missing file each give nothing. It also checks that the environment variable
 * overrides the default path.
 */
#include "SystemVersionFile.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(SystemVersionFileTest, ReadsAStringOfTheDictionary)
{
    ScratchFolder folder;
    std::ofstream(folder / "v.plist") << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                         "\t<key>ProductName</key>\n\t<string>Mac OS X</string>\n"
                                         "\t<key>ProductVersion</key>\n\t<string>10.4.11</string>\n"
                                         "\t<key>Number</key>\n\t<integer>3</integer>\n</dict>\n</plist>\n";
    EXPECT_EQ("10.4.11", systemversion::StringForKey(folder / "v.plist", "ProductVersion").value_or("-"));
    EXPECT_EQ("Mac OS X", systemversion::StringForKey(folder / "v.plist", "ProductName").value_or("-"));
    // Number has an <integer> value, which the string pattern does not match.
    EXPECT_FALSE(systemversion::StringForKey(folder / "v.plist", "Number"));
    EXPECT_FALSE(systemversion::StringForKey(folder / "v.plist", "Missing"));
    EXPECT_FALSE(systemversion::StringForKey(folder / "none.plist", "ProductVersion"));

    setenv("KORVID_SYSTEM_VERSION_PLIST", (folder / "v.plist").c_str(), 1);
    EXPECT_EQ(folder / "v.plist", systemversion::PropertyListPath());
    // Unsetting the variable brings back the default path for later tests in the same process.
    unsetenv("KORVID_SYSTEM_VERSION_PLIST");
    EXPECT_EQ("/System/Library/CoreServices/SystemVersion.plist", systemversion::PropertyListPath());
}

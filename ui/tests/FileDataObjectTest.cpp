/*
 * Checks that CreateFileDataObject offers, as CF_HDROP, only those named files that still exist in
 * the folder. It also checks that it returns null when no listed file is left, the list is empty,
 * or the folder is missing.
 */
#include "CStringPrint.h"
#include "ComApartment.h"
#include "DroppedFiles.h"
#include "FileDataObject.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FileDataObjectTest, OffersTheFilesThatStillExist)
{
    OleApartment ole;
    TempFolder folder;
    const CString kept = folder.WriteFile(L"Kick.wav", "RIFF");
    const CString deleted = folder.WriteFile(L"Snare.wav", "RIFF");
    ASSERT_TRUE(::DeleteFileW(deleted.GetString()));

    IDataObject* data = CreateFileDataObject(folder.Path(), {L"Kick.wav", L"Snare.wav"});
    ASSERT_NE(nullptr, data);
    CString expected = kept;
    // DroppedFiles lower-cases every path, so the expected path is lower-cased too; Snare.wav was
    // deleted, so only Kick.wav remains.
    EXPECT_EQ(std::vector<CString>{expected.MakeLower()}, DroppedFiles(data));
    data->Release();

    const CString second = folder.WriteFile(L"Hat.wav", "RIFF");
    data = CreateFileDataObject(folder.Path(), {L"Kick.wav", L"Hat.wav"});
    ASSERT_NE(nullptr, data);
    // Both Kick.wav and the newly written Hat.wav exist, so both are offered.
    EXPECT_EQ(2u, DroppedFiles(data).size());
    data->Release();
}

TEST(FileDataObjectTest, NothingToOfferGivesNull)
{
    OleApartment ole;
    TempFolder folder;
    EXPECT_EQ(nullptr, CreateFileDataObject(folder.Path(), {}));
    EXPECT_EQ(nullptr, CreateFileDataObject(folder.Path(), {L"Gone.wav"}));
    EXPECT_EQ(nullptr, CreateFileDataObject(folder / L"NoSuchFolder", {L"Kick.wav"}));
}

} // namespace

#include "CStringPrint.h"
#include "ComApartment.h"
#include "FileDataObject.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <vector>

namespace {

// The file names the data object's CF_HDROP lists, lower-cased.
std::vector<CString> DroppedFiles(IDataObject* data)
{
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    std::vector<CString> files;
    if (FAILED(data->GetData(&format, &medium))) return files;
    HDROP drop = static_cast<HDROP>(medium.hGlobal);
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        wchar_t name[MAX_PATH] = {};
        ::DragQueryFileW(drop, i, name, MAX_PATH);
        CString file(name);
        files.push_back(file.MakeLower());
    }
    ::ReleaseStgMedium(&medium);
    return files;
}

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
    EXPECT_EQ(std::vector<CString>{expected.MakeLower()}, DroppedFiles(data));
    data->Release();

    const CString second = folder.WriteFile(L"Hat.wav", "RIFF");
    data = CreateFileDataObject(folder.Path(), {L"Kick.wav", L"Hat.wav"});
    ASSERT_NE(nullptr, data);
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

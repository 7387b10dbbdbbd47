// The library read on a worker at start: it gives what the load's own read
// gives, in the same order, and leaves to the load, untouched, every library
// it cannot simply read.
#include "AppTestSupport.h"
#include "ComApartment.h"
#include "CStringPrint.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "ContentTable.h"
#include "DataBase.h"
#include "Files.h"
#include "LibraryFixture.h"
#include "LibraryReader.h"
#include "StorageCatch.h"
#include "TempFolder.h"
#include "XmlStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lines = std::vector<CString>;

// Converts a 64-bit id to text for the description lines.
CString Number(int64_t value)
{
    return CString(std::to_wstring(value).c_str());
}

// The folders of the tree in pre-order, then each folder's items, the
// trashed items and the id map's items, each with its id.
Lines Describe(const CReadLibrary& read)
{
    // Walks the tree in pre-order from the node after the root. Every node is treated as a content
    // node, so the paths list the folders in tree order.
    Lines lines;
    for (TreeNodePtr node = read.contentRoot->GetNext(); node; node = node->GetNext())
        lines.push_back(L"folder " + std::dynamic_pointer_cast<CContentNode>(node)->GetPath());
    auto items = [&lines](const CString& head, const ListItemVector& list) {
        CString line = head + L":";
        for (const ListItemPtr& item : list) line += L" " + Number(item->databaseId) + L"=" + item->GetPath();
        lines.push_back(line);
    };
    // The map is walked in its own key order and each list in stored order, so two reads must
    // agree on order as well as content.
    for (const auto& [key, list] : read.loaded.folderItems) items(key, list);
    items(L"trash", read.loaded.trashed);
    CString ids = L"ids:";
    for (const auto& [id, item] : read.loaded.byId) ids += L" " + Number(id) + L"=" + Number(item->databaseId);
    lines.push_back(ids);
    return lines;
}

class LibraryReaderTest : public ::testing::Test {
protected:
    CString DataBasePath() const { return folder / L"Korvid.db"; }

    // Runs change on the open library.
    void Change(const std::function<void(CDataBase&, zel::CError&)>& change)
    {
        CDataBase database;
        zel::CError errors;
        ASSERT_TRUE(database.Open(DataBasePath(), errors)) << errors.GetText();
        change(database, errors);
        ASSERT_TRUE(database.Close(errors)) << errors.GetText();
    }

    // Inserts a content row for an item that has only its path set.
    void Insert(CDataBase& database, zel::CError& errors, const wchar_t* path)
    {
        SQLiteStmtPtr insert = CDataBase::PrepareContentInsert(database, errors);
        ASSERT_TRUE(insert) << errors.GetText();
        auto item = std::make_shared<CListItem>();
        item->SetPath(path);
        ASSERT_TRUE(InsertContentItem(nullptr, errors, database, item, *insert)) << errors.GetText();
    }

    ComApartment com;
    TempFolder folder;
};

// Generated folders, then a trashed sound and a sound of the first folder
// again after them.
TEST_F(LibraryReaderTest, ReadsWhatTheLoadReadsInTheSameOrder)
{
    zel::CError errors;
    ASSERT_TRUE(WriteGeneratedLibrary(DataBasePath(), 300, 7, errors)) << errors.GetText();
    // Trashed.wav is a bare relative path, and Late.wav belongs to the first generated folder but
    // gets the highest id.
    Change([this](CDataBase& database, zel::CError& lines) {
        Insert(database, lines, L"Pack\\Trashed.wav");
        Insert(database, lines, L"c:\\library\\folder 0000\\Late.wav");
    });

    CLibraryReader reader(DataBasePath());
    std::unique_ptr<CReadLibrary> read = reader.Take();
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->database && read->database->GetHandle());
    // Seven keys, so the trashed sound adds no folder, and Late.wav ends the first folder's list
    // because items are in insertion order.
    ASSERT_EQ(7u, read->loaded.folderItems.size());
    EXPECT_EQ(CString(L"c:\\library\\folder 0000\\Late.wav"),
              read->loaded.folderItems.begin()->second.back()->GetPath());

    // Reads the same file a second time on this thread through the load's own read, inside a
    // storage step that reports failures through errors.
    auto database = std::make_shared<CDataBase>();
    ASSERT_TRUE(database->Open(DataBasePath(), errors)) << errors.GetText();
    std::unique_ptr<CReadLibrary> here;
    ASSERT_TRUE(RunStorageStep(errors, nullptr, [&] { here = ReadLibraryContent(errors, database); }))
        << errors.GetText();
    EXPECT_EQ(Describe(*here), Describe(*read));
}

TEST_F(LibraryReaderTest, LeavesWhatItCannotSimplyReadToTheLoadUntouched)
{
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"no file", [] {}},
        {"a new, empty file", [this] { folder.WriteFile(L"Korvid.db", ""); }},
        {"a table missing",
         [this] {
             zel::CError errors;
             ASSERT_TRUE(WriteGeneratedLibrary(DataBasePath(), 10, 2, errors)) << errors.GetText();
             Change([](CDataBase& database, zel::CError&) {
                 CSQLiteStmt drop(database.GetHandle());
                 drop.PrepareOrThrow(L"DROP TABLE T_SND_KORVID_WORK");
                 drop.StepDone();
             });
         }},
        {"a content document that cannot be read",
         [this] {
             zel::CError errors;
             ASSERT_TRUE(WriteGeneratedLibrary(DataBasePath(), 10, 2, errors)) << errors.GetText();
             Change([](CDataBase& database, zel::CError& lines) {
                 ASSERT_TRUE(WriteXmlToDb(L"Content", L"<doc><contents>", database, lines)) << lines.GetText();
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file, then makes the situation it describes.
        DeleteFileW(DataBasePath());
        c.make();
        const bool existed = zel::FileExists(DataBasePath());
        const std::string before = ReadFileBytes(DataBasePath());
        // Take gives nothing for each case, and the file is neither created, removed nor written
        // to.
        EXPECT_FALSE(CLibraryReader(DataBasePath()).Take());
        EXPECT_EQ(existed, zel::FileExists(DataBasePath()));
        EXPECT_TRUE(before == ReadFileBytes(DataBasePath())) << "the file changed";
    }
}

} // namespace

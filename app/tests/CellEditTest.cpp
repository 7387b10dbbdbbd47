// An edited list cell is stored in the item and its row in one transaction;
// when the database refuses, the item and the row stay exactly as they were.
#include "AppFixture.h"
#include "CStringPrint.h"
#include "ContentTable.h"
#include "DataBase.h"
#include "TempFolder.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

class CellEditTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        zel::CError errors;
        CDataBase& db = *app.GetDataBase();
        ASSERT_TRUE(db.Open(folder / L"Korvid.db", errors)) << errors.GetText();
        ASSERT_TRUE(db.CreateTable(errors, T_CONTENT, CONTENT_COLUMNS, CONTENT_COLUMN_COUNT)) << errors.GetText();

        item = std::make_shared<CListItem>();
        item->SetPath(L"C:\\Sounds\\kick.wav");
        item->SetLastUpdate(L"2012-05-01 10:00:00");
        item->tempo = 120.46;
        item->SetMemo(L"old memo");
        // The catalogue's key shows while the user's own key is empty.
        auto sample = std::make_shared<CListItem::CSampleParams>();
        sample->keyText = L"Am";
        item->SetSampleParams(sample);
        auto insert = CDataBase::PrepareContentInsert(db, errors);
        ASSERT_TRUE(insert && InsertContentItem(&item->databaseId, errors, db, item, *insert)) << errors.GetText();
    }

    void Exec(const char* sql)
    {
        char* message = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(app.GetDataBase()->GetHandle(), sql, nullptr, nullptr, &message))
            << (message ? message : "");
        sqlite3_free(message);
    }

    // TEMPO|KEY|MEMO|LAST_UPDATE of the item's row.
    CString Row()
    {
        CString row;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare16_v2(app.GetDataBase()->GetHandle(),
                             L"SELECT quote(TEMPO), quote(KEY), quote(MEMO), quote(LAST_UPDATE) FROM T_CONTENT", -1,
                             &statement, nullptr);
        if (statement && sqlite3_step(statement) == SQLITE_ROW)
            for (int i = 0; i < 4; ++i)
                row += CString(static_cast<const wchar_t*>(sqlite3_column_text16(statement, i))) + (i < 3 ? L"|" : L"");
        sqlite3_finalize(statement);
        return row;
    }

    TempFolder folder;
    ListItemPtr item;
};

} // namespace

TEST_F(CellEditTest, ATrimmedTextIsStoredWithANewUpdateTime)
{
    app.SetItemText(item, COLUMN_USER_MEMO, L"  kick drum  ");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(CString(L"kick drum"), item->GetMemo());
    EXPECT_NE(CString(L"2012-05-01 10:00:00"), item->GetLastUpdate());
    EXPECT_EQ(CString(L"120.46|NULL|'kick drum'|'") + item->GetLastUpdate() + L"'", Row());

    // A tempo that does not read as a number keeps the tempo; the row is still written.
    app.SetItemText(item, COLUMN_TEMPO, L"fast");
    EXPECT_EQ(120.46, item->tempo);
    app.SetItemText(item, COLUMN_TEMPO, L"");
    EXPECT_EQ(0.0, item->tempo);
}

TEST_F(CellEditTest, ARefusedWriteLeavesItemAndRowExactly)
{
    Exec("CREATE TRIGGER refuse BEFORE UPDATE ON T_CONTENT BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const CString rowBefore = Row();
    const struct {
        int column;
        const wchar_t* text;
    } edits[] = {
        {COLUMN_TEMPO, L"99"},
        {COLUMN_KEY, L"C"},
        {COLUMN_SAMPLE_KEY, L"D"},
        {COLUMN_USER_MEMO, L"new memo"},
        {COLUMN_USER_TAG, L"tag"},
        {COLUMN_GENRE, L"house"},
    };
    for (const auto& edit : edits) {
        app.SetItemText(item, edit.column, edit.text);
        EXPECT_EQ(120.46, item->tempo);
        // Not the shown catalogue key: the user's key stays empty.
        EXPECT_EQ(CString(), item->key);
        EXPECT_EQ(CString(L"old memo"), item->GetMemo());
        EXPECT_EQ(CString(), item->GetTag());
        EXPECT_EQ(CString(), item->GetGenre());
        EXPECT_EQ(CString(L"2012-05-01 10:00:00"), item->GetLastUpdate());
        EXPECT_EQ(rowBefore, Row());
    }
    ASSERT_EQ(std::size(edits), boxes.size());
    EXPECT_NE(-1, boxes[0].Find(L"disk full")) << boxes[0];

    // The transaction was rolled back: the next edit may write again.
    Exec("DROP TRIGGER refuse");
    app.SetItemText(item, COLUMN_USER_TAG, L"tag");
    EXPECT_EQ(CString(L"tag"), item->GetTag());
}

TEST_F(CellEditTest, AColumnThatIsNotEditableChangesNothing)
{
    const CString rowBefore = Row();
    app.SetItemText(item, COLUMN_SAMPLE_RATE, L"96000");
    app.SetItemText(item, COLUMN_WAVES, L"x");
    EXPECT_EQ(rowBefore, Row());
    EXPECT_EQ(CString(L"2012-05-01 10:00:00"), item->GetLastUpdate());
    EXPECT_TRUE(boxes.empty());
}

/*
 * Tests StoreItemProperties on three stored sounds. A changed-flag for the memo and one for the
 * tag decide which field is written to every item, every item of one call gets the same
 * last-update time, and a row that refuses its update leaves all items and rows as they were.
 * SetUp runs the content fixture's own set-up first, writes three wave files, registers their
 * folder and looks the items up. It then clears the recorded boxes, so each test counts only its
 * own error boxes.
 */
#include "ContentFixture.h"

namespace {

// Three sounds with memos m1..m3 and tags t1..t3, stored.
class PropertyCommands : public ContentFixture {
protected:
    void SetUp() override
    {
        // The base fixture must be set up before its folder and app are used below.
        ContentFixture::SetUp();
        MakeFolder(L"Lib");
        for (const wchar_t* file : {L"Lib\\a.wav", L"Lib\\b.wav", L"Lib\\c.wav"}) WriteWav(file);
        app->AddSoundFolder(disk / L"Lib");
        items = {Item(L"Lib\\a.wav"), Item(L"Lib\\b.wav"), Item(L"Lib\\c.wav")};
        for (size_t i = 0; i < items.size(); ++i) {
            // L'1' + i gives the characters '1' to '3', so the memos are m1, m2, m3 and the tags
            // t1, t2, t3.
            items[i]->SetMemo(CString(L"m") + CString(static_cast<wchar_t>(L'1' + i)));
            items[i]->SetTag(CString(L"t") + CString(static_cast<wchar_t>(L'1' + i)));
        }
        // Neither flag is set, so the memos and tags set above stay on the items, as the first
        // test case's "m1/kick drum" shows.
        app->StoreItemProperties(items, CString(), false, CString(), false);
        boxes.texts.clear();
    }

    CString Fields()
    {
        // Each item is shown as "memo/tag " in item order; after SetUp this is "m1/t1 m2/t2 m3/t3
        // ".
        CString text;
        for (const ListItemPtr& item : items) text += item->GetMemo() + L"/" + item->GetTag() + L" ";
        return text;
    }

    ListItemVector items;
};

TEST_F(PropertyCommands, OnlyTheChangedFieldsReachEveryItem)
{
    const struct {
        const wchar_t* memo;
        bool memoChanged;
        const wchar_t* tag;
        bool tagChanged;
        const wchar_t* expected;
    } cases[] = {
        {L"", false, L"kick drum", true, L"m1/kick drum m2/kick drum m3/kick drum "},
        {L"", true, L"", false, L"/kick drum /kick drum /kick drum "},
        {L"Soft", true, L"Hard", true, L"Soft/Hard Soft/Hard Soft/Hard "},
    };
    // The cases run one after another on the same items. The second case keeps the tag "kick drum"
    // written by the first and empties only the memo, because only memoChanged is set.
    for (const auto& test : cases) {
        app->StoreItemProperties(items, test.memo, test.memoChanged, test.tag, test.tagChanged);
        EXPECT_EQ(CString(test.expected), Fields());
        EXPECT_EQ(items[0]->GetLastUpdate(), items[2]->GetLastUpdate());
    }
    const std::string stored = DumpTable(Db(), "T_CONTENT");
    EXPECT_NE(std::string::npos, stored.find("Soft")) << stored;
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(PropertyCommands, AFailedSecondRowLeavesEveryItemAndRowAsItWas)
{
    const std::string before = Dump();
    const CString fields = Fields();
    const CString lastUpdate = items[0]->GetLastUpdate();
    CString trigger;
    // The trigger aborts the update of the middle item's row. The first row, already written in
    // the same call, must be rolled back: the dump, the fields and the time all stay unchanged,
    // and exactly one error box is shown.
    trigger.Format(L"CREATE TRIGGER refuse BEFORE UPDATE ON T_CONTENT WHEN OLD.ID = %lld BEGIN SELECT RAISE(ABORT, "
                   L"'refused'); END",
                   static_cast<long long>(items[1]->databaseId));
    Exec(trigger);
    app->StoreItemProperties(items, L"new", true, L"new", true);
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(fields, Fields());
    EXPECT_EQ(lastUpdate, items[0]->GetLastUpdate());
    EXPECT_EQ(1u, boxes.texts.size());
}

} // namespace

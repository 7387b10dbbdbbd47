// A list view with its header on a ViewHost: columns Time (60, not
// editable), File name (120), Genre (80, hidden), Memo (100); items named
// Item0.wav ... with a duration of i seconds each.
#pragma once

#include "FakeViewServices.h"
#include "ListHeaderView.h"
#include "ListView.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <memory>

class ListViewFixture : public ::testing::Test {
protected:
    static constexpr int HEADER = 21;

    void SetUp() override
    {
        CListColumns& columns = *header->GetColumns();
        columns.Reorder({COLUMN_TIME, COLUMN_FILE_NAME, COLUMN_GENRE, COLUMN_USER_MEMO});
        for (const ListColumnPtr& column : columns.columns) column->visible = false;
        ShowColumn(COLUMN_TIME, 60);
        ShowColumn(COLUMN_FILE_NAME, 120);
        ShowColumn(COLUMN_USER_MEMO, 100);
        columns.Find(COLUMN_GENRE)->width = 80;
        header->SetListView(list);
        list->SetHeaderView(header);
        RECT headerRect = {0, 0, hostWidth, HEADER};
        ASSERT_TRUE(header->Create(host.Window(), headerRect));
        RECT listRect = {0, HEADER, hostWidth, hostHeight};
        ASSERT_TRUE(list->Create(host.Window(), listRect));
    }
    void TearDown() override
    {
        // The two views hold each other.
        header->SetListView(nullptr);
    }

    void ShowColumn(int type, int width)
    {
        ListColumnPtr column = header->GetColumns()->Find(type);
        column->visible = true;
        column->width = width;
    }
    ListColumnPtr Column(int type) { return header->GetColumns()->Find(type); }

    // count items; a path below dir when given, else C:\Sounds (which need not exist).
    ListItemVector MakeItems(int count, const CString& dir = L"C:\\Sounds")
    {
        ListItemVector items;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<CListItem>();
            wchar_t name[32];
            swprintf(name, 32, L"\\Item%d.wav", i);
            item->SetPath(dir + name);
            item->duration = i;
            item->sampleRate = 44100;
            items.push_back(item);
        }
        return items;
    }

    int RowCentre(int index) const { return index * list->GetRowHeight() + list->GetRowHeight() / 2; }

    int hostWidth = 760;
    int hostHeight = 300;
    ViewHost host{hostWidth, hostHeight};
    FakeViewServices services;
    std::shared_ptr<CListHeaderView> header = std::make_shared<CListHeaderView>(services);
    std::shared_ptr<CListView> list = std::make_shared<CListView>(services);
};

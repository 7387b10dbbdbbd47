// A running application without its frame: the editor's views in a host
// window, a library of two registered folders of short silent WAV files
// (A: a0 a1 a2, B: b0 b1), a bookmark folder, and the player on the sound
// output when the machine has one.
#pragma once

#include "Application.h"
#include "BookmarkNode.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "Editor.h"
#include "Path.h"
#include "Player.h"
#include "TempFolder.h"
#include "TrashCan.h"
#include "TrashCanRootNode.h"
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#define REQUIRE_SOUND_OUTPUT() \
    if (!playerReady) GTEST_SKIP() << "no sound output"

// seconds of 8 kHz 16-bit mono silence as a WAV file.
inline std::string SilentWav(int seconds)
{
    const uint32_t dataSize = static_cast<uint32_t>(seconds) * 8000 * 2;
    std::string bytes = "RIFF";
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto put16 = [&bytes](uint16_t v) {
        bytes += static_cast<char>(v & 0xff);
        bytes += static_cast<char>(v >> 8);
    };
    put32(36 + dataSize);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    bytes += "data";
    put32(dataSize);
    bytes.append(dataSize, '\0');
    return bytes;
}

class ApplicationFixture : public ::testing::Test {
protected:
    ApplicationFixture()
    {
        app->GetEditor()->Create(host.Window());
        list = app->GetEditor()->GetListView();
        header = app->GetEditor()->GetListHeaderView();
        a = AddFolder(L"A", {L"a1.wav", L"a0.wav", L"a2.wav"}, aItems);
        b = AddFolder(L"B", {L"b0.wav", L"b1.wav"}, bItems);
        bookmark = std::make_shared<CBookmarkNode>(1);
        app->GetBookmarkRoot()->AddChild(bookmark);
        zel::CError errors;
        playerReady = app->GetPlayer()->Initialize(host.Window(), errors);
    }

    ~ApplicationFixture() override
    {
        app->GetEditor()->Destroy();
    }

    ListItemPtr NewItem(const CString& path, double duration)
    {
        auto item = std::make_shared<CListItem>();
        item->SetPath(path);
        item->duration = duration;
        return item;
    }

    // A registered folder with its files, items in display (name) order.
    std::shared_ptr<CContentTopNode> AddFolder(const CString& name, std::initializer_list<const wchar_t*> files,
                                               ListItemVector& items)
    {
        auto node = std::make_shared<CContentTopNode>();
        node->SetName(name);
        node->SetPath(folder / name);
        app->GetContentRoot()->AddChild(node);
        ::CreateDirectoryW(node->GetPath(), nullptr);
        ListItemVector stored;
        for (const wchar_t* file : files) {
            const CString path = zel::Combine(node->GetPath(), file);
            folder.WriteFile((name + L"\\" + file).GetString(), SilentWav(5));
            stored.push_back(NewItem(path, 5));
        }
        app->GetFolderItemMap()[zel::MakeFolderKey(node->GetPath())] = stored;
        items = stored;
        app->SortItems(items);
        return node;
    }

    void Select(const ListItemPtr& item)
    {
        if (item)
            SelectListItem(*list, item);
        else
            list->ClearSelection();
    }

    static std::vector<int> Serials(const ListItemVector& items)
    {
        std::vector<int> serials;
        for (const ListItemPtr& item : items) serials.push_back(item->serial);
        return serials;
    }

    std::vector<int> PlayListSerials() const
    {
        std::vector<int> serials;
        for (const PlayItemPtr& item : app->GetPlayer()->GetPlayList()) serials.push_back(item->serial);
        return serials;
    }

    TempFolder folder;
    std::unique_ptr<CApplication> app = std::make_unique<CApplication>();
    // Destroyed before the application: the views' windows go with it.
    ViewHost host{1000, 700};
    std::shared_ptr<CListView> list;
    std::shared_ptr<CListHeaderView> header;
    std::shared_ptr<CContentTopNode> a, b;
    ListItemVector aItems, bItems;
    std::shared_ptr<CBookmarkNode> bookmark;
    bool playerReady = false;
};

// The application core's view services as the view tests need them: a real
// waveform factory (its decoding replaceable) and cache, a folder pane whose state the test sets and
// whose resizes it records, and a player, current sound and bookmark bar
// whose state the test sets and whose seeks and heights it records; bookmark
// folders made and renamed as the test allows, each call recorded.
#pragma once

#include "IBookmarkFolderServices.h"
#include "IStripServices.h"
#include "TrashCan.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

#include <memory>
#include <utility>
#include <vector>

// Fakes both interfaces at once: each getter returns a public field the test sets beforehand, and
// each call the view makes to change state is appended to a public vector or counter, so the test
// can check which calls came and in what order.
class FakeViewServices : public IStripServices, public IBookmarkFolderServices {
public:
    CWaveformFactory& GetWaveformFactory() override { return factory; }
    CWaveformList& GetWaveformList() override { return waveforms; }
    int GetWaveformDrawType() const override { return drawType; }
    bool IsTreePaneShown() const override { return treeShown; }
    int GetTreeWidth() const override { return treeWidth; }
    // Only records the width; treeWidth itself stays unchanged, so GetTreeWidth keeps returning
    // whatever the test set, however many resizes arrive.
    void SetTreeWidth(int width) override { treeWidths.push_back(width); }
    void Layout() override { ++layouts; }
    double GetVolume() const override { return volume; }
    // Clamps into 0..1 before storing, so 1.3 reads back as 1 and -0.2 as 0; values inside the
    // range are stored as given.
    void SetVolume(double value) override { volume = value < 0 ? 0 : value > 1 ? 1 : value; }
    bool GetLooping() const override { return looping; }
    bool IsPaused() const override { return paused; }
    // Writes itemDuration to seconds even when hasItem is false, so callers must check the return
    // value before trusting seconds.
    bool GetPlayerItemDuration(double& seconds) const override
    {
        seconds = itemDuration;
        return hasItem;
    }
    void Seek(double seconds) override { seeks.push_back(seconds); }
    CString GetCurrentPath() const override { return currentPath; }
    double GetCurrentDuration() const override { return duration; }
    double GetCurrentPosition() const override { return position; }
    bool IsBookmarkBarShown() const override { return barShown; }
    int GetBookmarkBarHeight() const override { return barHeight; }
    int GetBookmarkBarMinHeight() const override { return barMinHeight; }
    // Unlike SetTreeWidth, this both stores and records the height, so a later
    // GetBookmarkBarHeight returns the height just set.
    void SetBookmarkBarHeight(int height) override { barHeights.push_back(barHeight = height); }
    bool IsTimeBarShown() const override { return timeBarShown; }
    bool IsWaveColumnShown() const override { return waveColumnShown; }
    HWND GetTreeWindow() const override { return treeWindow; }
    // levels[0] is the left level and levels[1] the right.
    void GetLevels(double& left, double& right) const override
    {
        left = levels[0];
        right = levels[1];
    }
    CTrashCan& GetTrashCan() override { return trashCan; }
    CString GetStoreName() const override { return storeName; }
    CString GetStoreHomePage() const override { return homePage; }
    const FolderItemMap& GetFolderItems() const override { return folderItems; }
    // The parent is recorded before the refusal check, so refused calls also appear in
    // newFolderParents. On success, ids count up from nextFolderId (100, then 101, and so on), and
    // each folder is named newFolderName and attached under parent, so parent must not be null.
    std::shared_ptr<CBookmarkNode> NewBookmarkFolder(const std::shared_ptr<CBookmarkNode>& parent) override
    {
        newFolderParents.push_back(parent);
        if (refuseNewFolder) return nullptr;
        auto folder = std::make_shared<CBookmarkNode>(nextFolderId++);
        folder->SetName(newFolderName);
        parent->AddChild(folder);
        return folder;
    }
    // The rename is recorded even when refused; the folder's name changes only when refuseRename
    // is false.
    void RenameBookmarkFolder(const std::shared_ptr<CBookmarkNode>& folder, const CString& name) override
    {
        renames.push_back({folder, name});
        if (!refuseRename) folder->SetName(name);
    }

    // What the factory's worker runs; set before the first request.
    CWaveformFactory::ComputeFunction compute = CWaveformFactory::ComputeWaveform;
    // The lambda reads compute on each request, so a test can swap the decoder after construction;
    // compute is declared first, so it is already initialized when factory is built.
    CWaveformFactory factory{[this](const CWaveformFactory::CParams& request, HANDLE stop) {
        return compute(request, stop);
    }};
    CWaveformList waveforms;
    int drawType = 0;
    bool treeShown = false;
    int treeWidth = 290;
    std::vector<int> treeWidths;
    int layouts = 0;
    double volume = 0.5;
    bool looping = false;
    bool paused = false;
    bool hasItem = false;
    double itemDuration = 0;
    std::vector<double> seeks;
    CString currentPath;
    double duration = 0;
    double position = 0;
    bool barShown = true;
    int barHeight = 40;
    int barMinHeight = 40;
    std::vector<int> barHeights;
    bool timeBarShown = false;
    bool waveColumnShown = false;
    HWND treeWindow = nullptr;
    double levels[2] = {0, 0};
    CTrashCan trashCan;
    CString storeName = L"STORE";
    CString homePage = L"https://store.example/";
    FolderItemMap folderItems;
    bool refuseNewFolder = false;
    bool refuseRename = false;
    // Id given to the next folder NewBookmarkFolder makes; it goes up by one on each successful
    // call.
    int nextFolderId = 100;
    CString newFolderName = L"New folder";
    std::vector<std::shared_ptr<CBookmarkNode>> newFolderParents;
    std::vector<std::pair<std::shared_ptr<CBookmarkNode>, CString>> renames;
};

// The application core's view services as the view tests need them: a real
// waveform factory and cache, and a folder pane whose state the test sets
// and whose resizes it records.
#pragma once

#include "IViewServices.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

#include <vector>

class FakeViewServices : public IViewServices {
public:
    CWaveformFactory& GetWaveformFactory() override { return factory; }
    CWaveformList& GetWaveformList() override { return waveforms; }
    int GetWaveformDrawType() const override { return drawType; }
    bool IsTreePaneShown() const override { return treeShown; }
    int GetTreeWidth() const override { return treeWidth; }
    void SetTreeWidth(int width) override { treeWidths.push_back(width); }
    void Layout() override { ++layouts; }
    const FolderItemMap& GetFolderItems() const override { return folderItems; }

    CWaveformFactory factory;
    CWaveformList waveforms;
    int drawType = 0;
    bool treeShown = false;
    int treeWidth = 290;
    std::vector<int> treeWidths;
    int layouts = 0;
    FolderItemMap folderItems;
};

// What the views and dialogs need of the application core: the waveform
// factory and cache, the waveform draw type, the folder pane's state and
// layout, and the sounds of each folder.
// The core implements it; tests use a fake.
#pragma once

#include "FolderItemMap.h"

class CWaveformFactory;
class CWaveformList;

class IViewServices {
public:
    virtual CWaveformFactory& GetWaveformFactory() = 0;
    virtual CWaveformList& GetWaveformList() = 0;
    // 0 mono (channels merged), 1 stereo.
    virtual int GetWaveformDrawType() const = 0;

    // Whether the folder pane is shown; the list's and header's first 5
    // pixels then resize it.
    virtual bool IsTreePaneShown() const = 0;
    // The tree window's width + 2 while it exists, else the stored width.
    virtual int GetTreeWidth() const = 0;
    // Stores a new (unclamped) folder pane width; Layout applies it.
    virtual void SetTreeWidth(int width) = 0;
    virtual void Layout() = 0;

    // Folder key to the sounds directly in that folder, kept current by the
    // core; the content folder properties count through it.
    virtual const FolderItemMap& GetFolderItems() const = 0;

protected:
    ~IViewServices() = default;
};

// CViewServices: what the views and dialogs ask of the application core,
// answered from the application (player, waveforms, trash can, store, folder
// items) and the editor (folder pane, bookmark bar, list flags). The editor
// owns it, so it exists before the views that keep a reference to it.
#pragma once

#include "IStripServices.h"

class CApplication;
class CEditor;

class CViewServices : public IStripServices {
public:
    CViewServices(CApplication& application, CEditor& editor) : m_application(application), m_editor(editor) {}
    CViewServices(const CViewServices&) = delete;
    CViewServices& operator=(const CViewServices&) = delete;

    CWaveformFactory& GetWaveformFactory() override;
    CWaveformList& GetWaveformList() override;
    int GetWaveformDrawType() const override;
    bool IsTreePaneShown() const override;
    int GetTreeWidth() const override;
    void SetTreeWidth(int width) override;
    void Layout() override;
    const FolderItemMap& GetFolderItems() const override;

    double GetVolume() const override;
    void SetVolume(double volume) override;
    bool GetLooping() const override;
    bool IsPaused() const override;
    bool GetPlayerItemDuration(double& seconds) const override;
    void Seek(double seconds) override;
    CString GetCurrentPath() const override;
    double GetCurrentDuration() const override;
    double GetCurrentPosition() const override;
    bool IsBookmarkBarShown() const override;
    int GetBookmarkBarHeight() const override;
    int GetBookmarkBarMinHeight() const override;
    void SetBookmarkBarHeight(int height) override;
    bool IsTimeBarShown() const override;
    bool IsWaveColumnShown() const override;
    HWND GetTreeWindow() const override;
    void GetLevels(double& left, double& right) const override;
    CTrashCan& GetTrashCan() override;
    CString GetStoreName() const override;
    CString GetStoreHomePage() const override;

private:
    CApplication& m_application;
    CEditor& m_editor;
};

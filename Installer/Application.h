// The installer's application object: the setting file's contents and the
// user's choices, shared by the wizard pages and the install run.
#pragma once

#include "BasePage.h"
#include "CFString.h"
#include "FolderCopy.h"
#include "InstallPage.h"
#include "SettingFormat.h"
#include "TargetFile.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class CApplication {
public:
    CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Shows page in place of the current one, keeping the window's frame.
    void SetCurrentController(CBasePage& page);
    CBasePage* CurrentController() const { return m_currentPage; }

    // "ifc.dat" two folders above the application bundle.
    CFString GetDefaultDatName() const;
    // folder joined with the fixed install path, unless it already ends with it (in any case).
    CFString AddFixedInstallPath(const CFString& folder) const;

    // Reads and checks the setting file and fills the object; throws RuntimeError.
    void LoadSetting(CFString path);
    // The install run, on the worker thread; false with an empty error when cancelled.
    bool Install(IInstallPage& page, CFString* error, std::mutex& suspend, const std::atomic<bool>& cancel);

    CFString SoundNumber(int index) const { return soundNumbers.at(index); }
    CFString SoundName(int index) const { return soundNames.at(index); }
    CFString PatchName(int index) const { return patchNames.at(index); }
    CFString PatchPairNumber(int index) const { return patchPairNumbers.at(index); }
    bool SoundSelected(int index) const { return soundSelected.at(index); }
    bool PatchSelected(int index) const { return patchSelected.at(index); }
    void SetSoundSelected(int index, bool selected) { soundSelected.at(index) = selected; }
    void SetPatchSelected(int index, bool selected) { patchSelected.at(index) = selected; }

    SettingHeader header{};
    CFString settingPath;
    std::vector<uint8_t> settingContents;
    CFString soundDestination;
    CFString fixedInstallPath;
    CFString licenseText;
    bool aliasFlag = true;
    bool installAll = true;
    bool installMainProgram = true;
    CFString mainProgramDestination;
    std::vector<CFString> soundNumbers, soundNames, soundPaths;
    std::vector<bool> soundSelected;
    std::vector<CFString> patchNumbers, patchNames, patchPaths, patchPairNumbers;
    std::vector<bool> patchSelected;
    bool filesToInstall = false;

    // The application bundle's path; the setting file and the main program are found beside it.
    CFString bundlePath;
    // How the run writes file contents; tests put a failing call in its place.
    CTargetFile::WriteFunction writeFunction = nullptr;
    // How the run opens the main program's folders; tests put a failing call in its place.
    OpenFolderFunction openFolderFunction = nullptr;

private:
    CBasePage* m_currentPage = nullptr;
};

CApplication& app();

// The Mac edition's document folder (teskano/Korvid in the user's Music folder), or empty.
CFString GetKorvidDocumentDir();

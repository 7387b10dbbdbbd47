// One install run: the pack's chosen formats into the sound destination, the
// main program with backups of its data, the desktop alias and "Common.xml".
#pragma once

#include "Application.h"
#include "DirTree.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Thrown inside the run when it must end silently.
class cancel_install {};

class CInstallRun {
public:
    CInstallRun(CApplication& app, IInstallPage& page, std::mutex& suspend, const std::atomic<bool>& cancel);
    // Throws cancel_install, RuntimeError or std::bad_alloc.
    void Run();

private:
    void Checkpoint();
    std::vector<std::string> FormatPrefixes() const;
    bool IsChosen(const std::string& target, const std::vector<std::string>& prefixes) const;
    void InstallFile(const FileTable& record, const std::string& target, class CVolumeReader& volumes);
    void BackUpMainProgramData();
    void CopyMainProgram(const std::vector<std::pair<std::string, std::string>>& files);
    void MakeDesktopAlias();
    void RegisterSoundDestination(bool anyFormat);
    void FlushFileSystems(bool anyFormat);

    CApplication& m_app;
    IInstallPage& m_page;
    std::mutex& m_suspend;
    const std::atomic<bool>& m_cancel;
    bool m_yesToAll = false;
};

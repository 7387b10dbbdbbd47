// Fixtures of the installer's tests: temporary folders, a scripted progress page, generated packs.
#pragma once

#include "Application.h"
#include "InstallPage.h"
#include "PackGen.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);
bool Exists(const std::string& path);
void MakeFolders(const std::string& path);
// Every file below folder, relative, sorted.
std::vector<std::string> ListFiles(const std::string& folder);
// The English message (99, id), completed with argument when given.
CFString Message(int id, const std::string& argument = std::string());

// A progress page that answers overwrite questions from a script and can act on each step.
class CFakePage : public IInstallPage {
public:
    void SetProgressMax(int max) override { max_ = max; }
    void SetProgressPos(int pos) override { pos_ = pos; }
    void IncProgressPos() override;
    int ProgressMax() override { return max_; }
    OverwriteAnswer AskOverwrite(const CFString& fileName) override;

    int max_ = -1;
    int pos_ = 0;
    std::deque<OverwriteAnswer> answers;
    std::vector<std::string> questions;
    // Called after each progress step with the new position.
    std::function<void(int)> onStep;
};

// Holds a mutex from another thread, as the main thread holds the suspend mutex while it asks whether to quit.
class CMutexHolder {
public:
    explicit CMutexHolder(std::mutex& mutex);
    ~CMutexHolder();

private:
    std::mutex& m_mutex;
    std::mutex m_state;
    std::condition_variable m_changed;
    bool m_locked = false;
    bool m_release = false;
    std::thread m_thread;
};

// A pack with deep folders, two sound formats, a patch format paired with the first,
// files outside every format and files that cross volume borders.
packgen::Pack StandardPack();

// Sets an environment variable while it lives.
class CScopedEnvironment {
public:
    CScopedEnvironment(const char* name, const std::string& value);
    ~CScopedEnvironment();
    CScopedEnvironment(const CScopedEnvironment&) = delete;
    CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::string m_old;
    bool m_hadOld;
};

// Points HOME at a folder of its own while it lives.
class CHomeFolder {
public:
    explicit CHomeFolder(const std::string& path);
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    CScopedEnvironment m_home;
};

// A loaded application with the English messages and HOME in a temporary folder.
class CInstallerTest {
public:
    CInstallerTest();
    ~CInstallerTest();
    // Writes pack to the data folder and loads its setting file into application.
    void Load(const packgen::Pack& pack);
    // Runs the install on this thread; false with the error text when it fails.
    bool Install(CFakePage& page, CFString& error);
    bool Install(CFakePage& page) { CFString error; return Install(page, error); }
    // Checks every file of the manifest byte for byte below the destination, and that no temporary file stayed.
    void ExpectInstalled(const packgen::Pack& pack, const std::function<bool(const std::string&)>& chosen = nullptr) const;

    CTempFolder temp;
    CHomeFolder home;
    std::string data, destination;
    CApplication application;
    std::mutex suspend;
    std::atomic<bool> cancel{false};
};

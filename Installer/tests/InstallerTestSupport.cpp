/*
 * Implements the shared fixtures of the installer tests: temporary folders removed with their
 * contents, small file helpers, the scripted progress page, a thread that holds a mutex on
 * request, scoped environment variables and HOME, the standard generated pack, and CInstallerTest,
 * which loads a pack and runs installs. A global test environment keeps one autorelease pool alive
 * around all tests. Each CInstallerTest builds its data, home and destination paths inside its own
 * temporary folder, so test instances never share files.
 */
#include "InstallerTestSupport.h"

#include "AutoreleasePool.h"
#include "FormatString.h"
#include "Strings.h"
#include "Util.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The tests run outside an event loop: one pool takes what Foundation autoreleases on the main thread.
class CPoolEnvironment : public ::testing::Environment {
public:
    // The pool is created before the first test and dropped after the last, so everything
    // autoreleased during the tests drains at the end.
    void SetUp() override { m_pool.reset(new zel::CAutoreleasePool); }
    void TearDown() override { m_pool.reset(); }

private:
    std::unique_ptr<zel::CAutoreleasePool> m_pool;
};

::testing::Environment* const g_poolEnvironment = ::testing::AddGlobalTestEnvironment(new CPoolEnvironment);

} // namespace

CTempFolder::CTempFolder()
{
    char pattern[] = "/tmp/installer-test-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern then holds the new folder's path.
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

// Removes depth first without following symlinks, so contents go before their folders and nothing
// outside the folder is touched; 16 is the most directory handles nftw keeps open at once.
CTempFolder::~CTempFolder()
{
    ::nftw(m_path.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
           FTW_DEPTH | FTW_PHYS);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// lstat is used, so a dangling symlink still counts as existing.
bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

void MakeFolders(const std::string& path)
{
    zel::ForceDirectories(CFString(path));
}

namespace {

// Uses lstat, so a symlink to a folder is listed as a file rather than followed; a folder that
// can't be opened is skipped silently.
void Collect(const std::string& folder, const std::string& relative, std::vector<std::string>& files)
{
    DIR* dir = ::opendir((folder + "/" + relative).c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info;
        std::string sub = relative + name;
        ::lstat((folder + "/" + sub).c_str(), &info);
        if (S_ISDIR(info.st_mode)) Collect(folder, sub + "/", files);
        else files.push_back(sub);
    }
    ::closedir(dir);
}

} // namespace

std::vector<std::string> ListFiles(const std::string& folder)
{
    std::vector<std::string> files;
    Collect(folder, "", files);
    std::sort(files.begin(), files.end());
    return files;
}

// An empty argument returns the message text unformatted.
CFString Message(int id, const std::string& argument)
{
    CFString text = strings.Get(STR_GROUP_MESSAGES, id);
    return argument.empty() ? text : FormatString(text, CFString(argument));
}

void CFakePage::IncProgressPos()
{
    ++pos_;
    if (onStep) onStep(pos_);
}

// Each question is recorded; once the script runs out the test fails and Cancel is returned, which
// stops the run.
OverwriteAnswer CFakePage::AskOverwrite(const CFString& fileName)
{
    questions.push_back(fileName.ToString());
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected overwrite question for " << fileName.ToString();
        return OVERWRITE_CANCEL;
    }
    OverwriteAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

// The helper thread locks the mutex and then signals; the constructor waits for that signal, so on
// return the mutex is surely held. It is later unlocked on the same thread that locked it, as
// std::mutex requires.
CMutexHolder::CMutexHolder(std::mutex& mutex) : m_mutex(mutex)
{
    m_thread = std::thread([this] {
        std::unique_lock<std::mutex> state(m_state);
        m_mutex.lock();
        m_locked = true;
        m_changed.notify_all();
        m_changed.wait(state, [this] { return m_release; });
        m_mutex.unlock();
    });
    std::unique_lock<std::mutex> state(m_state);
    m_changed.wait(state, [this] { return m_locked; });
}

// m_release is set under m_state before the notify, so the helper's wait can't miss it; join
// returns only after the mutex has been unlocked.
CMutexHolder::~CMutexHolder()
{
    {
        std::lock_guard<std::mutex> state(m_state);
        m_release = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

// Only the name pointer is kept, so name must outlive the object, as a string literal does.
CScopedEnvironment::CScopedEnvironment(const char* name, const std::string& value) : m_name(name)
{
    const char* old = std::getenv(name);
    m_hadOld = old != nullptr;
    if (old) m_old = old;
    ::setenv(name, value.c_str(), 1);
}

CScopedEnvironment::~CScopedEnvironment()
{
    // A variable that was set before gets its old value back; otherwise it is removed.
    if (m_hadOld) ::setenv(m_name, m_old.c_str(), 1);
    else ::unsetenv(m_name);
}

// mkdir's result is ignored, so a folder that already exists is fine.
CHomeFolder::CHomeFolder(const std::string& path) : m_path(path), m_home("HOME", path)
{
    ::mkdir(path.c_str(), 0755);
}

packgen::Pack StandardPack()
{
    using packgen::Record;
    packgen::Pack pack;
    // The small blocks make 20000+30000 bytes already cross a volume border, and kick one.wav's
    // 50000 bytes span three pieces.
    pack.blockSize = 16; // payload 32 KiB: small files cross volume borders
    // The sound section uses CRLF line ends and the patch section LF, so both kinds are read.
    pack.text = "[dir_sound]\r\nbegin\r\n" + Record({"#1", "WAV", "root\\WAV"}) + "\r\n"
        + Record({"#2", "AIFF", "root\\AIFF"}) + "\r\nend\r\n[dir_patch]\nbegin\n"
        + Record({"#10", "EXS24", "root\\Patches\\EXS", "#1"}) + "\nend\n";
    // Each entry is a folder name and the index of its parent: Drums under WAV, Kicks under Drums,
    // EXS under Patches.
    pack.dirs = {{"root", 0}, {"WAV", 0}, {"Drums", 1}, {"Kicks", 2}, {"AIFF", 0},
                 {"Patches", 0}, {"EXS", 5}, {"Docs", 0}};
    // Entries give a folder index, a name, a size and a seed; kick two.wav is empty, and
    // ReadMe.txt in Docs belongs to no format.
    pack.files = {
        {1, "loop.wav", 20000, 1},  {2, "snare.wav", 30000, 2}, {3, "kick one.wav", 50000, 3},
        {3, "kick two.wav", 0, 4},  {4, "pad.aif", 70000, 5},   {6, "kit.exs", 1234, 6},
        {7, "ReadMe.txt", 300, 7},
    };
    return pack;
}

// temp is declared before home, data and destination, so it already exists when they are built
// from it.
CInstallerTest::CInstallerTest()
    : home(temp / "home"), data(temp / "data"), destination(temp / "dest/soundroot/Pack/")
{
    strings.Load(LANG_EN);
    application.bundlePath = CFString(temp / "data/Installer/VeltoInstaller.app");
    // The main program and the alias are turned off, so installs touch only the sound destination.
    application.installMainProgram = false;
    application.aliasFlag = false;
}

CInstallerTest::~CInstallerTest() = default;

void CInstallerTest::Load(const packgen::Pack& pack)
{
    packgen::Write(pack, data);
    application.LoadSetting(CFString(data + "/ifc.dat"));
    // The destination is set after LoadSetting, which would otherwise pick its own default.
    application.soundDestination = CFString(destination);
}

bool CInstallerTest::Install(CFakePage& page, CFString& error)
{
    // The fixture's suspend and cancel are passed in, so a test can pause or stop the run from
    // another thread or from a page hook.
    return application.Install(page, &error, suspend, cancel);
}

// The file list is compared as a whole, so any extra file, such as a temporary left behind, fails
// the check.
void CInstallerTest::ExpectInstalled(const packgen::Pack& pack, const std::function<bool(const std::string&)>& chosen) const
{
    std::vector<std::string> expected;
    for (const packgen::Expected& file : packgen::Manifest(pack)) {
        if (chosen && !chosen(file.path)) continue;
        expected.push_back(file.path);
        std::vector<uint8_t> bytes = packgen::FileBytes(file.seed, file.size);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ReadFile(destination + file.path)) << file.path;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, ListFiles(destination));
}

// Installs a generated 1 GiB pack and copies the same volumes with a plain
// read-and-write loop and with cat, side by side, each in a process of its own.
// Every timing ends when the data is on disk: the install flushes replaced
// files one by one and its file systems once before it reports success; the
// read-and-write baseline, dd and cat end with the same file-system flush.
// Prints throughput, the ratio (goal: install at least 0.8 of the baseline),
// the volume loads and the peak memory.
//
//   installer_bench [WORK_FOLDER] [ROUNDS]
//   installer_bench --make-pack WORK_FOLDER   only writes the pack (for wizard_bench.sh)
//   installer_bench --install WORK_FOLDER     one headless install of WORK_FOLDER/pack, prints "seconds volume-loads"
#include "Application.h"
#include "AutoreleasePool.h"
#include "PackGen.h"
#include "Strings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr uint32_t BLOCK_SIZE = 8192;
constexpr uint32_t BLOCKS_PER_VOLUME = 2048; // 16 MiB of payload per volume

packgen::Pack BenchPack()
{
    packgen::Pack pack;
    pack.blockSize = BLOCK_SIZE;
    pack.blocksPerVolume = BLOCKS_PER_VOLUME;
    pack.packFolder = "BenchPack";
    pack.text = "[dir_sound]\nbegin\n" + packgen::Record({"#1", "WAV", "root\\WAV"}) + "\nend\n";
    pack.dirs = {{"root", 0}, {"WAV", 0}, {"Loops", 1}, {"Hits", 1}};
    uint32_t seed = 1;
    // Half the bytes in 64 MiB files, half in 128 KiB files.
    for (int i = 0; i < 8; ++i) pack.files.push_back({2, "loop" + std::to_string(i) + ".wav", 64u << 20, seed++});
    for (int i = 0; i < 4096; ++i) pack.files.push_back({3, "hit" + std::to_string(i) + ".wav", 128u << 10, seed++});
    return pack;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

class CPage : public IInstallPage {
public:
    void SetProgressMax(int max) override { max_ = max; }
    void SetProgressPos(int) override {}
    void IncProgressPos() override {}
    int ProgressMax() override { return max_; }
    OverwriteAnswer AskOverwrite(const CFString&) override { return OVERWRITE_YES_TO_ALL; }

private:
    int max_ = 0;
};

// Counts opens of the volumes while it lives.
class COpenCounter {
public:
    explicit COpenCounter(const std::string& folder) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(m_fd, folder.c_str(), IN_OPEN);
        m_thread = std::thread([this] { Watch(); });
    }
    ~COpenCounter()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    int Count() const { return m_count; }

private:
    void Watch()
    {
        alignas(inotify_event) char buffer[4096];
        while (true) {
            pollfd p{m_fd, POLLIN, 0};
            bool stopping = m_stop;
            if (::poll(&p, 1, 20) > 0) {
                ssize_t got = ::read(m_fd, buffer, sizeof buffer);
                for (char* at = buffer; got > 0 && at < buffer + got;) {
                    auto* event = reinterpret_cast<inotify_event*>(at);
                    if (event->len && std::string(event->name).find(".ifc") != std::string::npos) ++m_count;
                    at += sizeof(inotify_event) + event->len;
                }
            } else if (stopping) {
                return;
            }
        }
    }

    int m_fd;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_count{0};
    std::thread m_thread;
};

int InstallOnly(const std::string& work)
{
    zel::CAutoreleasePool pool;
    strings.Load(LANG_EN);
    CApplication& a = app();
    a.LoadSetting(CFString(work + "/pack/ifc.dat"));
    a.soundDestination = CFString(work + "/out/install/");
    a.installMainProgram = false;
    CPage page;
    std::mutex suspend;
    std::atomic<bool> cancel{false};
    CFString error;
    COpenCounter opens(work + "/pack/data");
    auto start = std::chrono::steady_clock::now();
    bool ok = a.Install(page, &error, suspend, cancel);
    double seconds = Seconds(std::chrono::steady_clock::now() - start);
    if (!ok) {
        std::fprintf(stderr, "install failed: %s\n", error.ToString().c_str());
        return 1;
    }
    std::printf("%f %d\n", seconds, opens.Count());
    return 0;
}

// The baseline: each volume's payload read whole and written to one output file.
int CopyOnly(const std::string& work)
{
    const size_t payload = size_t(BLOCK_SIZE) * BLOCKS_PER_VOLUME;
    std::vector<char> buffer(payload);
    auto start = std::chrono::steady_clock::now();
    int out = ::open((work + "/out/copy.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (uint32_t v = 1;; ++v) {
        char name[64];
        std::snprintf(name, sizeof name, "/pack/data/%07u.ifc", v);
        int in = ::open((work + name).c_str(), O_RDONLY);
        if (in < 0) break;
        ::pread(in, buffer.data(), payload, 512);
        ::close(in);
        if (::write(out, buffer.data(), payload) != static_cast<ssize_t>(payload)) return 1;
    }
    if (::syncfs(out) != 0 || ::close(out) != 0) return 1;
    std::printf("%f 0\n", Seconds(std::chrono::steady_clock::now() - start));
    return 0;
}

struct Result {
    double seconds;
    int opens;
    long peakKiB;
};

// Runs this program (or argv) in a child and reads its figures and its peak memory.
Result RunChild(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::exit(1);
    ::close(pipeFds[1]);
    char text[256] = {};
    ssize_t got = ::read(pipeFds[0], text, sizeof text - 1);
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Result r{0, 0, usage.ru_maxrss};
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(text, "%lf %d", &r.seconds, &r.opens) != 2) {
        std::fprintf(stderr, "child %s failed\n", args[1].c_str());
        std::exit(1);
    }
    return r;
}

double ShellSeconds(const std::string& command)
{
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) std::exit(1);
    return Seconds(std::chrono::steady_clock::now() - start);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--install") return InstallOnly(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--copy") return CopyOnly(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--make-pack") {
        packgen::Write(BenchPack(), std::string(argv[2]) + "/pack");
        return 0;
    }
    std::string work = argc > 1 ? argv[1] : "/tmp/installer-bench";
    int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    std::string self = "/proc/self/exe";
    char exe[4096] = {};
    if (::readlink(self.c_str(), exe, sizeof exe - 1) <= 0) return 1;

    packgen::Pack pack = BenchPack();
    uint64_t bytes = packgen::StreamOffset(pack, pack.files.size());
    std::printf("pack: %.0f MiB in %zu files, %u volumes of %u MiB payload\n", bytes / 1048576.0, pack.files.size(),
                packgen::VolumeCount(pack), packgen::PayloadSize(pack) >> 20);
    if (std::system(("rm -rf " + work + " && mkdir -p " + work + "/out").c_str()) != 0) return 1;
    packgen::Write(pack, work + "/pack");

    // dd reads and writes each payload through a 16 MiB buffer; cat lets the kernel copy (copy_file_range).
    const std::string dd = "for v in " + work + "/pack/data/*.ifc; do dd if=$v bs=16M iflag=skip_bytes skip=512 status=none; done > "
        + work + "/out/dd.bin && sync -f " + work + "/out";
    const std::string cat = "cat " + work + "/pack/data/*.ifc > " + work + "/out/cat.bin && sync -f " + work + "/out";
    // Each timed run starts with the previous run's deletions on disk, so that no flush pays for them.
    const std::string clear = "rm -rf " + work + "/out/* && sync -f " + work;
    std::vector<double> install, copy, ddTimes, catTimes;
    Result last{}, copied{};
    for (int r = 0; r < rounds; ++r) {
        std::system(clear.c_str());
        last = RunChild({exe, "--install", work});
        install.push_back(last.seconds);
        std::system(clear.c_str());
        copied = RunChild({exe, "--copy", work});
        copy.push_back(copied.seconds);
        std::system(clear.c_str());
        ddTimes.push_back(ShellSeconds(dd));
        std::system(clear.c_str());
        catTimes.push_back(ShellSeconds(cat));
    }
    auto best = [](std::vector<double> v) { return *std::min_element(v.begin(), v.end()); };
    double mib = bytes / 1048576.0;
    std::printf("install:  best %.3f s, %.0f MiB/s\n", best(install), mib / best(install));
    std::printf("baseline: best %.3f s, %.0f MiB/s (read payloads, write one file)\n", best(copy), mib / best(copy));
    std::printf("dd:       best %.3f s, %.0f MiB/s\n", best(ddTimes), mib / best(ddTimes));
    std::printf("cat:      best %.3f s, %.0f MiB/s (in-kernel copy)\n", best(catTimes), mib / best(catTimes));
    std::printf("throughput ratio install/baseline: %.2f (goal >= 0.80), install/dd: %.2f, install/cat: %.2f\n", best(copy) / best(install),
                best(ddTimes) / best(install), best(catTimes) / best(install));
    std::printf("volume loads: %d of %u volumes\n", last.opens, packgen::VolumeCount(pack));
    std::printf("peak memory: install %.1f MiB, baseline %.1f MiB (payload %u MiB)\n", last.peakKiB / 1024.0,
                copied.peakKiB / 1024.0, packgen::PayloadSize(pack) >> 20);
    std::system(("rm -rf " + work).c_str());
    return 0;
}

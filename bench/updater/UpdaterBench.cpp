// The updater's download and unpacking beside curl and unzip on the same
// data, and the time from a Cancel click to the end of a download.
#include "InetConnection.h"
#include "Strings.h"
#include "UpdateDownload.h"
#include "UpdateUnzip.h"

#include "support/ScratchFolder.h"
#include "support/TestHttpServer.h"
#include "support/ZipWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A window that nobody looks at; Cancel is clicked at a given moment.
class BenchView : public zel::UpdateView {
public:
    void SetLabel(const CFString&) override {}
    void EnableCancel(bool) override {}
    void SetIndeterminate() override {}
    void StepIndeterminate() override {}
    void SetProgress(double, double) override {}
    // The cancel flag turns true only at the first ProcessEvents call after cancelAt, so the
    // measured latency includes how often the download calls in; without cancelAt it never turns
    // true.
    void ProcessEvents() override
    {
        if (cancelAt && Clock::now() >= *cancelAt)
            canceled = true;
    }
    bool Canceled() const override { return canceled; }
    // Returning true accepts any licence, so the run is never stopped by it.
    bool ShowLicence(const std::string&) override { return true; }
    void ErrorBox(const CFString&) override {}
    void InformationBox(const CFString&, const CFString&) override {}

    std::optional<Clock::time_point> cancelAt;
    bool canceled = false;
};

std::string RandomBytes(size_t size)
{
    // The fixed seed gives the same bytes on every run; only whole 8-byte words are filled, so any
    // last size % 8 bytes stay zero.
    std::mt19937_64 random(42);
    std::string bytes(size, '\0');
    for (size_t at = 0; at + 8 <= size; at += 8) {
        uint64_t value = random();
        std::copy(reinterpret_cast<char*>(&value), reinterpret_cast<char*>(&value) + 8, bytes.begin() + at);
    }
    return bytes;
}

double OurDownload(const std::string& url)
{
    BenchView view;
    FILE* file = std::tmpfile();
    // Only DownloadToFile is timed; making and closing the temporary file are not.
    auto start = Clock::now();
    zel::DownloadResult result = zel::DownloadToFile(url, file, view);
    double seconds = Seconds(start);
    std::fclose(file);
    // An empty body throws, so a failed download is not counted as a fast one.
    if (result.bodyBytes == 0)
        throw std::runtime_error("nothing downloaded");
    return seconds;
}

double TimeCommand(const std::string& command)
{
    auto start = Clock::now();
    // The time includes starting the shell and the program, and a nonzero exit status throws.
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
    return Seconds(start);
}

void Line(const char* what, double ours, double theirs, const char* other, double goal)
{
    // The ratio is theirs / ours, so above 1 means ours was faster: ours 2 s against curl 1.6 s
    // gives 0.8, which just meets a 0.8 goal.
    double ratio = theirs / ours;
    std::printf("%-34s ours %7.3f s  %s %7.3f s  speed ratio %.2f (goal >= %.1f) %s\n", what, ours, other, theirs,
                ratio, goal, ratio >= goal ? "met" : "NOT MET");
}

void Downloads(const ScratchFolder& folder, int rounds)
{
    // 100u << 20 is 104 857 600 bytes, the same as the Content-Length.
    const std::string response =
        "HTTP/1.0 200 OK\r\nContent-Length: 104857600\r\n\r\n" + RandomBytes(100u << 20);
    std::string script = "cd '" + folder.path().string() + "' && KEY='-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes' && "
                         "openssl req -x509 $KEY -keyout ca.key -out ca.pem -days 2 -subj /CN=BenchCA && "
                         "openssl req $KEY -keyout s.key -out s.csr -subj /CN=s && echo subjectAltName=IP:127.0.0.1 > s.ext && "
                         "openssl x509 -req -in s.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile s.ext -out s.pem";
    if (std::system(("(" + script + ") > /dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("openssl could not make the test CA");
    // Our download trusts the CA through the settings, and curl trusts it through --cacert on the
    // same file.
    zel::GetInetSettings().caFile = folder / "ca.pem";
    TestHttpServer::Tls tls{folder / "s.pem", folder / "s.key"};
    for (bool secure : {false, true}) {
        std::vector<double> ours, curls;
        // Each server answers 2 * rounds requests: one from ours and one from curl per round.
        TestHttpServer server([&](const std::string&) { return response; }, 2 * rounds, secure ? &tls : nullptr, 600);
        (secure ? zel::GetInetSettings().httpsPort : zel::GetInetSettings().httpPort) = server.Port();
        std::string url = std::string(secure ? "https" : "http") + "://127.0.0.1/bench";
        std::string curl = "curl -s -o /dev/null --cacert '" + folder / "ca.pem" + "' " + (secure ? "https" : "http")
                         + "://127.0.0.1:" + std::to_string(server.Port()) + "/bench";
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(OurDownload(url));
            curls.push_back(TimeCommand(curl));
        }
        std::sort(ours.begin(), ours.end());
        std::sort(curls.begin(), curls.end());
        // After sorting, index rounds / 2 is the median, for example index 1 of 3.
        Line(secure ? "download 100 MB, TLS (median)" : "download 100 MB, plain (median)", ours[rounds / 2],
             curls[rounds / 2], "curl", 0.8);
    }
}

void Unpacking(const ScratchFolder& folder)
{
    // 3 000 entries of 100 KB: half random, half text-like, deflated.
    std::vector<ZipEntrySpec> entries;
    std::string random = RandomBytes(50 * 1024);
    for (int i = 0; i < 3000; ++i) {
        // Each entry is 50 KiB of random bytes plus 50 KiB of one letter, rotated by an amount
        // that depends on i so the entries differ; 3 000 * 100 KiB is about 300 MB.
        std::string data = random + std::string(50 * 1024, static_cast<char>('a' + i % 26));
        std::rotate(data.begin(), data.begin() + (i * 7919) % data.size(), data.end());
        // i / 100 spreads the files over 30 folders of 100 each, and true marks the entry as
        // deflated.
        entries.push_back({"Korvid.app/Contents/Resources/d" + std::to_string(i / 100) + "/f" + std::to_string(i), data, true});
    }
    std::string archivePath = folder / "bench.zip";
    std::ofstream(archivePath, std::ios::binary) << MakeZip(entries);
    std::vector<double> ours, unzips;
    for (int round = 0; round < 3; ++round) {
        std::string ourDir = folder / ("ours" + std::to_string(round) + "/");
        std::string theirDir = folder / ("unzip" + std::to_string(round));
        std::filesystem::create_directories(ourDir);
        FILE* archive = std::fopen(archivePath.c_str(), "rb");
        BenchView view;
        std::vector<std::string> files;
        std::vector<uint64_t> sizes;
        auto start = Clock::now();
        bool ok = zel::Unzip(archive, ourDir, files, sizes, view);
        ours.push_back(Seconds(start));
        std::fclose(archive);
        // A failure, or any file count other than 3 000, stops the benchmark instead of timing a
        // partial unpack.
        if (!ok || files.size() != 3000)
            throw std::runtime_error("the benchmark archive did not unpack");
        unzips.push_back(TimeCommand("unzip -q -d '" + theirDir + "' '" + archivePath + "'"));
        // Both folders are removed after every round, so each round unpacks into an empty place.
        std::filesystem::remove_all(ourDir);
        std::filesystem::remove_all(theirDir);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(unzips.begin(), unzips.end());
    // Three rounds give the median at index 1.
    Line("unzip 300 MB, 3 000 entries (median)", ours[1], unzips[1], "unzip -q", 0.7);
}

void CancelLatency()
{
    // A slow server: the download is still running when Cancel is clicked.
    TestHttpServer::Pace pace{0, 65536, 20};
    // 20u << 20 is 20 971 520 bytes, matching the Content-Length.
    std::string response = "HTTP/1.0 200 OK\r\nContent-Length: 20971520\r\n\r\n" + std::string(20u << 20, 'x');
    std::vector<double> latencies;
    for (int round = 0; round < 5; ++round) {
        TestHttpServer server(response, TestHttpServer::Mode::Answer, nullptr, 60, pace);
        zel::GetInetSettings().httpPort = server.Port();
        BenchView view;
        // Cancel comes at 500, 537, 574, 611 and 648 ms over the five rounds.
        view.cancelAt = Clock::now() + std::chrono::milliseconds(500 + 37 * round);
        FILE* file = std::tmpfile();
        zel::DownloadResult result = zel::DownloadToFile("http://127.0.0.1/slow", file, view);
        // The latency runs from the cancel moment to the return of DownloadToFile.
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - *view.cancelAt).count());
        std::fclose(file);
        if (!result.canceled)
            throw std::runtime_error("the download was not cancelled");
    }
    double worst = *std::max_element(latencies.begin(), latencies.end());
    std::printf("%-34s worst of 5: %.0f ms (goal <= 200 ms) %s\n", "Cancel during the download", worst,
                worst <= 200 ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv)
{
    try {
        zel::strings.Load(zel::LANG_EN);
        ScratchFolder folder;
        // A missing or non-numeric argument gives 3 or 1 rounds respectively, because atoi returns
        // 0 and max raises it to 1.
        int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
        Downloads(folder, rounds);
        Unpacking(folder);
        CancelLatency();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "updater_bench: %s\n", error.what());
        return 1;
    }
}

/*
 * Runs zel::RunUpdate end to end against a local TestHttpServer, a scratch Applications folder
 * with an old bundle and the updater, and a FakeView that records labels, dialogs and the licence
 * text and can confirm Cancel. With status 1 the archive is fetched at once from the execute URL;
 * with status 2 the licence comes from execute and the archive from agreed. Each test compares a
 * Snapshot of the folder with the expected tree. Failures must leave the folder as it was, launch
 * nothing and leave no update_ or .bak_ item behind.
 */
#include "InetConnection.h"
#include "Strings.h"
#include "UpdateProcedure.h"

#include "support/ScratchFolder.h"
#include "support/TestHttpServer.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>

namespace {

using zel::UpdateOutcome;

std::string Hex(const std::string& bytes)
{
    // Lower-case hex, two digits per byte, high nibble first: byte 0xA5 gives "a5".
    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 15];
    }
    return hex;
}

std::string Sha256(const std::string& data)
{
    unsigned char digest[32];
    unsigned length = 0;
    // EVP_Digest sets length to the digest size, so the string holds exactly the written bytes.
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), length);
}

std::string Base64(const std::string& bytes)
{
    // Base64 gives 4 characters per started 3 bytes, plus one for the NUL that EVP_EncodeBlock
    // appends; 5 bytes need 4*((5+2)/3) = 8 characters, and the resize drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                 reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(length);
    return out;
}

void Write(const std::string& path, const std::string& content, mode_t mode = 0644)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is closed at the end of this statement, so chmod sees the finished
    // file.
    std::ofstream(path, std::ios::binary) << content;
    chmod(path.c_str(), mode);
}

// Every item below a folder: its kind, and for files their size, hash and
// owner-execute bit; for links their target.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> items;
    // The iterator does not follow directory links, so a linked folder shows up as a link and not
    // with its contents.
    for (auto it = std::filesystem::recursive_directory_iterator(folder); it != std::filesystem::recursive_directory_iterator();
         ++it) {
        std::string name = std::filesystem::relative(it->path(), folder).string();
        // Links are checked first because is_directory follows them and would call a link to a
        // folder a folder.
        if (it->is_symlink()) {
            items[name] = "link " + std::filesystem::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            items[name] = "folder";
        } else {
            std::ifstream file(it->path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(file)), {});
            struct stat info;
            stat(it->path().c_str(), &info);
            // A 16-digit hash prefix tells contents apart while keeping diffs short: "new plist"
            // gives "9 " and its 16 digits, with " x" added when the owner may execute.
            items[name] = std::to_string(content.size()) + " " + Hex(Sha256(content)).substr(0, 16)
                        + ((info.st_mode & S_IXUSR) ? " x" : "");
        }
    }
    return items;
}

std::string Response(const std::string& body, const std::string& status = "200 OK", const std::string& extra = "")
{
    // extra must end in its own CRLF; the blank line that closes the header block is added here.
    return "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// The window and panels, answered by the test.
class FakeView : public zel::UpdateView {
public:
    void SetLabel(const CFString& text) override
    {
        label = text.ToString();
        // Only a change of text is recorded, so repeated progress updates with the same label
        // appear once.
        if (labels.empty() || labels.back() != label)
            labels.push_back(label);
    }
    void EnableCancel(bool enabled) override { cancelEnabled = enabled; }
    void SetIndeterminate() override { determinate = false; }
    void StepIndeterminate() override { ++steps; }
    void SetProgress(double value, double total) override
    {
        // Only the kind of bar and its total are kept; the value is dropped.
        determinate = true;
        progressTotal = total;
    }
    void ProcessEvents() override
    {
        // The hook runs before the cancel check, letting a test look at the file system in the
        // middle of a phase.
        if (onPump)
            onPump();
        // A disabled button cannot be pressed.
        if (cancelEnabled && !cancelWhen.empty() && label.compare(0, cancelWhen.size(), cancelWhen) == 0)
            canceled = true;
    }
    bool Canceled() const override { return canceled; }
    bool ShowLicence(const std::string& text) override
    {
        // The text is kept so tests can compare it with what the server sent.
        licence = text;
        return acceptLicence;
    }
    void ErrorBox(const CFString& text) override { errors.push_back(text.ToString()); }
    void InformationBox(const CFString& title, const CFString& text) override
    {
        // Stored as "title: text", the form the tests compare.
        informations.push_back(title.ToString() + ": " + text.ToString());
    }

    std::string label;
    std::vector<std::string> labels;
    bool cancelEnabled = false;
    bool determinate = false;
    int steps = 0;
    double progressTotal = 0;
    // Cancel is confirmed at the first pump while the label starts so.
    std::string cancelWhen;
    std::function<void()> onPump;
    bool canceled = false;
    bool acceptLicence = true;
    std::string licence;
    std::vector<std::string> errors;
    std::vector<std::string> informations;
};

class UpdateProcedureTest : public testing::Test {
protected:
    void SetUp() override
    {
        // English strings make the expected messages plain literals.
        zel::strings.Load(zel::LANG_EN);
        // The inet settings are global; tests change ports and the CA file, and TearDown puts this
        // copy back.
        savedInet_ = zel::GetInetSettings();
        // The trailing slash lets bundle names be appended by plain concatenation.
        folder_ = root_ / "Applications/";
        Write(folder_ + "Korvid.app/Contents/MacOS/Korvid", "old executable", 0755);
        Write(folder_ + "Korvid.app/Contents/Resources/a.txt", "A");
        Write(folder_ + "Korvid.app/Contents/Info.plist", "old plist");
        Write(folder_ + "VeltoBrowserUpdater.app/VeltoBrowserUpdater", "updater", 0755);
        // The baseline that every failed or cancelled run must leave unchanged.
        before_ = Snapshot(folder_);

        environment_.folder = folder_;
        environment_.settings.executeUrl = "http://127.0.0.1/korvid/autoupdate/execute";
        environment_.settings.agreedUrl = "http://127.0.0.1/korvid/autoupdate/agreed";
        // The hooks capture this, so a test steers running applications and sleeps by changing
        // members while the run goes on.
        environment_.runningApplications = [this] { return running_; };
        environment_.launch = [this](const std::string& path) { launched_.push_back(path); };
        // Nothing sleeps: each call is only counted and handed to onSleep_, so waits end at once.
        environment_.sleep = [this](int milliseconds) {
            ++sleeps_;
            if (onSleep_)
                onSleep_();
        };
    }
    void TearDown() override { zel::GetInetSettings() = savedInet_; }

    // Serves the licence (execute) and the archive (agreed, or execute for status 1).
    void Serve(const std::string& licenceResponse, const std::string& archiveResponse, int status,
               const TestHttpServer::Tls* tls = nullptr)
    {
        auto responder = [=](const std::string& request) {
            // A request whose target starts with the execute path and a query is a licence
            // request; only with status 2 does it get the licence, every other request gets the
            // archive.
            bool execute = TestHttpServer::Target(request).rfind("/korvid/autoupdate/execute?", 0) == 0;
            return status == 2 && execute ? licenceResponse : archiveResponse;
        };
        // Status 2 makes two requests, licence then archive, as TheCodeIsEncodedInEveryRequest
        // shows; status 1 makes one.
        server_ = std::make_unique<TestHttpServer>(responder, status == 2 ? 2 : 1, tls);
        (tls ? zel::GetInetSettings().httpsPort : zel::GetInetSettings().httpPort) = server_->Port();
    }

    UpdateOutcome Run(int status, const std::string& code = "abc")
    {
        zel::Globals parameters;
        parameters.status = status;
        parameters.code = code;
        UpdateOutcome outcome = zel::RunUpdate(parameters, view_, environment_);
        // Destroying the server ends it before the next case; a test that reads the request log
        // calls RunUpdate itself.
        server_.reset();
        return outcome;
    }

    // Nothing of the run is left: no temporary file or folder, no backup.
    void ExpectNoLeftovers()
    {
        for (const auto& item : Snapshot(root_.path())) {
            // update_ marks the temporary folder and .bak_ the backups; either name surviving the
            // run is a leftover.
            EXPECT_EQ(std::string::npos, item.first.find("update_")) << item.first;
            EXPECT_EQ(std::string::npos, item.first.find(".bak_")) << item.first;
        }
    }

    void ExpectUntouched(UpdateOutcome outcome, UpdateOutcome expected)
    {
        EXPECT_EQ(expected, outcome);
        EXPECT_EQ(before_, Snapshot(folder_));
        // The root must hold only the folder and what is inside it: with 7 items in the folder the
        // root has 8.
        EXPECT_EQ(1u, Snapshot(root_.path()).size() - Snapshot(folder_).size()) << "only the folder itself beside";
        EXPECT_TRUE(launched_.empty());
        ExpectNoLeftovers();
    }

    std::vector<std::string> AbortedWith(const std::string& message)
    {
        // Abort shows two errors, the message and then the cancelled notice, string 18 of the
        // messages group.
        return {message, zel::strings.Get(zel::STR_GROUP_MESSAGES, 18).ToString()};
    }

    ScratchFolder root_;
    std::string folder_;
    std::map<std::string, std::string> before_;
    zel::UpdateEnvironment environment_;
    FakeView view_;
    std::unique_ptr<TestHttpServer> server_;
    std::vector<std::string> running_;
    std::vector<std::string> launched_;
    int sleeps_ = 0;
    std::function<void()> onSleep_;
    zel::InetSettings savedInet_;
};

// The new files of the standard archive, by their unpacked names.
const std::vector<ZipEntrySpec> UPDATE = {
    {"Korvid.app\\", ""},
    {"Korvid.app\\Contents\\MacOS\\Korvid", std::string(100000, 'k'), true},
    {"Korvid.app\\Contents\\Info.plist", "new plist"},
    // ソ (0x83 0x5C: its trail byte is a backslash) and 日本.
    {"Korvid.app\\Contents\\Resources\\\x83\x5C\\\x93\xFA\x96\x7B.txt", "japanese", true},
    {"Korvid.app/Contents/Resources/tool", "#!/bin/sh\n"},
};

std::map<std::string, std::string> Updated(std::map<std::string, std::string> items)
{
    // The executable entry of 100000 bytes arrives with its execute bit.
    items["Korvid.app/Contents/MacOS/Korvid"] = "100000 " + Hex(Sha256(std::string(100000, 'k'))).substr(0, 16) + " x";
    items["Korvid.app/Contents/Info.plist"] = "9 " + Hex(Sha256("new plist")).substr(0, 16);
    // The first backslash in the entry name splits off a folder of its own.
    items["Korvid.app/Contents/Resources/\xE3\x82\xBD"] = "folder";
    items["Korvid.app/Contents/Resources/\xE3\x82\xBD/\xE6\x97\xA5\xE6\x9C\xAC.txt"] =
        "8 " + Hex(Sha256("japanese")).substr(0, 16);
    items["Korvid.app/Contents/Resources/tool"] = "10 " + Hex(Sha256("#!/bin/sh\n")).substr(0, 16) + " x";
    return items;
}

} // namespace

TEST_F(UpdateProcedureTest, Status1DownloadsAtOnceAndReplacesWithBackups)
{
    // Status 1 never asks for the licence, so only the archive matters.
    Serve("", Response(MakeZip(UPDATE)), 1);
    std::vector<std::string> tempItems;
    // At the first pump of the uncompress phase this notes every update_ item then in the folder.
    view_.onPump = [&] {
        if (view_.label.rfind("Uncompressing", 0) == 0 && tempItems.empty())
            for (const auto& item : std::filesystem::directory_iterator(folder_))
                if (item.path().filename().string().rfind("update_", 0) == 0)
                    tempItems.push_back(item.is_directory() ? "folder" : "file");
    };
    // A code with a space, &, / and ~ must not disturb the run.
    EXPECT_EQ(UpdateOutcome::Updated, Run(1, "a b&c/~"));
    EXPECT_EQ(Updated(before_), Snapshot(folder_));
    ExpectNoLeftovers();
    // The archive has no name while the run lasts; only the temporary folder does.
    EXPECT_EQ(std::vector<std::string>{"folder"}, tempItems);
    EXPECT_TRUE(view_.errors.empty());
    EXPECT_EQ(std::vector<std::string>{"Information: Update completed. Start KORVID now."}, view_.informations);
    EXPECT_EQ(std::vector<std::string>{folder_ + "Korvid.app"}, launched_);
    EXPECT_TRUE(view_.licence.empty());
    EXPECT_TRUE(view_.determinate);
    // Five entries, the folder entry counted; the label before last shows the final count and the
    // last one the install phase.
    EXPECT_EQ("Uncompressing a file...  5 / 5", view_.labels[view_.labels.size() - 2]);
    EXPECT_EQ("Updating...", view_.labels.back());
}

namespace {

// Octal mode of a link: the type bits 0120000 mark a symbolic link, 0777 gives all permissions.
const uint32_t LINK = 0120777;
const std::string FRAMEWORK = "Korvid.app/Contents/Frameworks/Sound.framework/";

// A framework as bundles carry it: its versions, the Current link and the
// top-level links through it.
void WriteFramework(const std::string& folder, const std::string& version)
{
    Write(folder + FRAMEWORK + "Versions/A/Sound", "library " + version, 0755);
    Write(folder + FRAMEWORK + "Versions/A/Headers/Sound.h", "header " + version);
    Write(folder + FRAMEWORK + "Versions/A/Resources/Info.plist", "plist " + version);
    // Current points at A relatively, and each top-level name leads through Current.
    std::filesystem::create_symlink("A", folder + FRAMEWORK + "Versions/Current");
    for (const char* name : {"Sound", "Headers", "Resources"})
        std::filesystem::create_symlink(std::string("Versions/Current/") + name, folder + FRAMEWORK + name);
}

} // namespace

TEST_F(UpdateProcedureTest, ABundleWithFrameworkLinksUpdatesAndRelaunches)
{
    WriteFramework(folder_, "1");
    ScratchFolder expected;
    // The expected tree: a new executable and plist, the untouched files, and the framework in
    // version 2.
    Write(expected / "Korvid.app/Contents/MacOS/Korvid", "new executable", 0755);
    Write(expected / "Korvid.app/Contents/Resources/a.txt", "A");
    Write(expected / "Korvid.app/Contents/Info.plist", "new plist");
    Write(expected / "VeltoBrowserUpdater.app/VeltoBrowserUpdater", "updater", 0755);
    WriteFramework(expected.path().string() + "/", "2");
    // The links come first in the archive, as some tools write them: they
    // are still made after the files they lead to.
    Serve("", Response(MakeZip({{"Korvid.app/", ""},
                                {FRAMEWORK + "Versions/Current", "A", false, LINK},
                                {FRAMEWORK + "Headers", "Versions/Current/Headers", false, LINK},
                                {"Korvid.app/Contents/MacOS/Korvid", "new executable", true, 0100755},
                                {"Korvid.app/Contents/Info.plist", "new plist"},
                                {FRAMEWORK + "Versions/A/Sound", "library 2", true, 0100755},
                                {FRAMEWORK + "Versions/A/Headers/Sound.h", "header 2"},
                                {FRAMEWORK + "Versions/A/Resources/Info.plist", "plist 2"},
                                {FRAMEWORK + "Sound", "Versions/Current/Sound", false, LINK},
                                {FRAMEWORK + "Resources", "Versions/Current/Resources", false, LINK}})),
          1);
    EXPECT_EQ(UpdateOutcome::Updated, Run(1));
    // The message is only built on failure, when errors has an entry.
    EXPECT_TRUE(view_.errors.empty()) << view_.errors[0];
    EXPECT_EQ(Snapshot(expected.path()), Snapshot(folder_));
    // Reading through the Headers link and then Current proves the chain resolves to the new
    // version.
    std::ifstream header(folder_ + FRAMEWORK + "Headers/Sound.h");
    EXPECT_EQ("header 2", std::string(std::istreambuf_iterator<char>(header), {}));
    EXPECT_EQ(std::vector<std::string>{folder_ + "Korvid.app"}, launched_);
    ExpectNoLeftovers();
}

TEST_F(UpdateProcedureTest, ALinkNeverTakesAFoldersPlace)
{
    // The archive turns a folder of the bundle into a link; the run must refuse and roll back.
    Serve("", Response(MakeZip({{"Korvid.app/Contents/Info.plist", "new"},
                                {"Korvid.app/Contents/Resources", "MacOS", false, LINK}})),
          1);
    ExpectUntouched(Run(1), UpdateOutcome::Failed);
    EXPECT_EQ(AbortedWith("Can't replace the following file;\n" + folder_ + "Korvid.app/Contents/Resources"),
              view_.errors);
}

TEST_F(UpdateProcedureTest, TheCodeIsEncodedInEveryRequest)
{
    // A status 2 run with an empty archive and a licence that is not UTF-8.
    Serve(Response("\x8B\x96\x91\xF8"), Response(MakeZip({})), 2);
    TestHttpServer* server = server_.get();
    zel::Globals parameters;
    parameters.status = 2;
    parameters.code = "a b&c/~";
    EXPECT_EQ(UpdateOutcome::Updated, zel::RunUpdate(parameters, view_, environment_));
    EXPECT_TRUE(view_.errors.empty()) << view_.errors[0];
    // Both requests percent-encode the code: space gives %20, & %26, / %2F and ~ %7E.
    EXPECT_EQ((std::vector<std::string>{"GET /korvid/autoupdate/execute?r=a%20b%26c%2F%7E HTTP/1.0",
                                         "GET /korvid/autoupdate/agreed?r=a%20b%26c%2F%7E HTTP/1.0"}),
              server->RequestLines());
    // The licence arrives in Shift-JIS ("許諾").
    EXPECT_EQ("\xE8\xA8\xB1\xE8\xAB\xBE", view_.licence);
    // An archive without entries still ends in success.
    EXPECT_EQ(before_, Snapshot(folder_));
    EXPECT_EQ(1u, view_.informations.size());
    EXPECT_EQ(1u, launched_.size());
}

TEST_F(UpdateProcedureTest, TheLicenceDecidesWhetherToDownload)
{
    struct Case {
        std::string licenceResponse;
        bool accept;
        UpdateOutcome outcome;
        std::vector<std::string> errors;
    } cases[] = {
        {Response("terms"), false, UpdateOutcome::Declined, {}},
        {Response("moved", "302 Found"), true, UpdateOutcome::Failed,
         AbortedWith("\xE8\x87\xAA\xE5\x8B\x95\xE6\x9B\xB4\xE6\x96\xB0\xE3\x81\xAB\xE5\xA4\xB1\xE6\x95\x97\xE3\x81\x97"
                     "\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F\xE3\x80\x82\n\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\xE3\x82\xB3"
                     "\xE3\x83\xBC\xE3\x83\x89: 302")},
        {Response(""), true, UpdateOutcome::Failed, AbortedWith("Couldn't download data from a server.")},
        {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\ncut", true, UpdateOutcome::Failed,
         AbortedWith("Couldn't download data from a server.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.licenceResponse);
        // FakeView collects state across calls, so each case starts from a new one.
        view_ = FakeView();
        view_.acceptLicence = c.accept;
        Serve(c.licenceResponse, Response(MakeZip(UPDATE)), 2);
        ExpectUntouched(Run(2), c.outcome);
        EXPECT_EQ(c.errors, view_.errors) << c.licenceResponse;
    }
    // An accepted licence with the same fixture succeeds, so the cases above fail because of their
    // responses alone.
    view_ = FakeView();
    Serve(Response("terms"), Response(MakeZip(UPDATE)), 2);
    EXPECT_EQ(UpdateOutcome::Updated, Run(2));
    EXPECT_EQ("terms", view_.licence);
    EXPECT_EQ(Updated(before_), Snapshot(folder_));
}

TEST_F(UpdateProcedureTest, RefusedArchivesChangeNothing)
{
    std::string longName(1024, 'n');
    struct Case {
        const char* what;
        std::vector<ZipEntrySpec> entries;
        // -1 keeps the archive whole, -2 serves bytes that are no archive, and other values are
        // handed to MakeZip.
        int truncate;
    } cases[] = {
        {"traversal", {{"Korvid.app/a", "x"}, {"..\\escaped", "x"}}, -1},
        {"absolute", {{"/tmp/escaped", "x"}}, -1},
        {"1024-byte name", {{longName, "x"}}, -1},
        {"absolute link", {{"Korvid.app/Contents/link", "/etc/passwd", false, 0120777}}, -1},
        {"escaping link", {{"Korvid.app/Contents/link", "../../../outside", false, 0120777}}, -1},
        {"chained escaping links",
         {{"Korvid.app/Contents/up", "..", false, 0120777}, {"Korvid.app/Contents/out", "up/../..", false, 0120777}}, -1},
        {"an entry through a link",
         {{"Korvid.app/Contents/L", "Resources", false, 0120777}, {"Korvid.app/Contents/L/x", "x"}}, -1},
        {"a link over a folder of the archive",
         {{"Korvid.app/Contents/Resources/b.txt", "x"}, {"Korvid.app/Contents/Resources", "MacOS", false, 0120777}}, -1},
        {"a link with a bad CRC", {{"Korvid.app/Contents/link", "Resources", false, 0120777, true}}, -1},
        {"a special file", {{"Korvid.app/Contents/fifo", "", false, 010644}}, -1},
        {"bad CRC", {{"Korvid.app/Contents/Info.plist", "new", false, 0, true}}, -1},
        {"bad CRC, deflated", {{"Korvid.app/Contents/Info.plist", std::string(5000, 'p'), true, 0, true}}, -1},
        {"truncated body", {{"Korvid.app/Contents/Info.plist", std::string(5000, 'p'), true}}, 0},
        {"truncated stored body", {{"a", "x"}, {"Korvid.app/Contents/Info.plist", std::string(5000, 'p')}}, 1},
        {"more than declared", {{"Korvid.app/Contents/Info.plist", std::string(5000, 'p'), true, 0, false, 10}}, -1},
        {"repeated name", {{"Korvid.app/X", "1"}, {"korvid.app/x", "2"}}, -1},
        {"file and folder", {{"Korvid.app/X", "1"}, {"Korvid.app/X/y", "2"}}, -1},
        {"control character", {{"Korvid.app/\x1b[2J", "x"}}, -1},
        {"lead byte at the end", {{"Korvid.app/\x93", "x"}}, -1},
        {"not an archive", {}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_ = FakeView();
        // The bytes begin like a zip signature but hold no archive.
        std::string archive = c.truncate == -2 ? std::string("PK not a zip") : MakeZip(c.entries, c.truncate);
        Serve("", Response(archive), 1);
        ExpectUntouched(Run(1), UpdateOutcome::Failed);
        EXPECT_EQ(AbortedWith("An error occurred while uncompressing the update file."), view_.errors) << c.what;
    }
}

TEST_F(UpdateProcedureTest, FailedOrForgedDownloadsChangeNothing)
{
    std::string archive = MakeZip(UPDATE);
    struct Case {
        const char* what;
        std::string response;
    } cases[] = {
        {"not found", Response(archive, "404 Not Found")},
        {"cut short", "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(archive.size() + 1) + "\r\n\r\n" + archive},
        {"no header", "just bytes"},
        {"digest of other bytes", Response(archive, "200 OK", "Digest: SHA-256=" + Base64(Sha256("other")) + "\r\n")},
        {"malformed digest", Response(archive, "200 OK", "Digest: SHA-256=abc\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_ = FakeView();
        Serve("", c.response, 1);
        ExpectUntouched(Run(1), UpdateOutcome::Failed);
        EXPECT_EQ(AbortedWith("An error occurred while downloading the update file."), view_.errors) << c.what;
    }
    view_ = FakeView();
    // A matching digest succeeds, so the header is checked rather than refused.
    Serve("", Response(archive, "200 OK", "Digest: SHA-256=" + Base64(Sha256(archive)) + "\r\n"), 1);
    EXPECT_EQ(UpdateOutcome::Updated, Run(1));
    EXPECT_EQ(Updated(before_), Snapshot(folder_));
}

TEST_F(UpdateProcedureTest, HttpsWithATestCa)
{
    ScratchFolder certificates;
    std::string script = "cd '" + certificates.path().string() + "' && "
                         "KEY='-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes' && "
                         "openssl req -x509 $KEY -keyout ca.key -out ca.pem -days 2 -subj /CN=UpdaterTestCA && "
                         "openssl req $KEY -keyout good.key -out good.csr -subj /CN=good && "
                         "echo subjectAltName=IP:127.0.0.1 > good.ext && "
                         "openssl x509 -req -in good.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
                         "-extfile good.ext -out good.pem";
    // Needs the openssl command; its output is discarded and only the exit status counts.
    ASSERT_EQ(0, std::system(("(" + script + ") >/dev/null 2>&1").c_str()));
    TestHttpServer::Tls tls{certificates / "good.pem", certificates / "good.key"};
    environment_.settings.executeUrl = "https://127.0.0.1/korvid/autoupdate/execute";
    environment_.settings.agreedUrl = "https://127.0.0.1/korvid/autoupdate/agreed";

    // Without the test CA the server is not trusted.
    Serve(Response("terms"), Response(MakeZip(UPDATE)), 2, &tls);
    ExpectUntouched(Run(2), UpdateOutcome::Failed);
    EXPECT_EQ(AbortedWith("Couldn't download data from a server."), view_.errors);

    view_ = FakeView();
    // The run trusts the test CA from here on; TearDown restores the setting.
    zel::GetInetSettings().caFile = certificates / "ca.pem";
    std::string archive = MakeZip(UPDATE);
    Serve(Response("terms"), Response(archive, "200 OK", "Digest: SHA-256=" + Base64(Sha256(archive)) + "\r\n"), 2,
          &tls);
    EXPECT_EQ(UpdateOutcome::Updated, Run(2));
    EXPECT_EQ(Updated(before_), Snapshot(folder_));
}

TEST_F(UpdateProcedureTest, AFailureWhileInstallingRollsBackExactly)
{
    // The third file's folder cannot be made: a file stands in its place.
    Write(folder_ + "Korvid.app/Contents/Plugins", "a file, not a folder");
    before_ = Snapshot(folder_);
    // The first two files are already installed when the Plugins folder fails, so rollback must
    // restore the executable and remove New.
    Serve("", Response(MakeZip({{"Korvid.app/Contents/MacOS/Korvid", "new"},
                                {"Korvid.app/Contents/New/new.txt", "new"},
                                {"Korvid.app/Contents/Plugins/p.bin", "new"},
                                {"Korvid.app/Contents/Info.plist", "new"},
                                {"Korvid.app/Contents/Resources/a.txt", "new"}})),
          1);
    ExpectUntouched(Run(1), UpdateOutcome::Failed);
    EXPECT_EQ(AbortedWith("Can't create the following directory;\n" + folder_ + "Korvid.app/Contents/Plugins/"),
              view_.errors);
}

TEST_F(UpdateProcedureTest, ALinkInATargetsPathIsNeverWrittenThrough)
{
    ScratchFolder elsewhere;
    // Linked is a link inside the bundle that leads to a folder outside it.
    std::filesystem::create_symlink(elsewhere.path(), folder_ + "Korvid.app/Contents/Linked");
    before_ = Snapshot(folder_);
    Serve("", Response(MakeZip({{"Korvid.app/Contents/Info.plist", "new"}, {"Korvid.app/Contents/Linked/x", "new"}})),
          1);
    ExpectUntouched(Run(1), UpdateOutcome::Failed);
    EXPECT_EQ(AbortedWith("Can't replace the following file;\n" + folder_ + "Korvid.app/Contents/Linked/x"),
              view_.errors);
    // Nothing may have been written through the link.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

TEST_F(UpdateProcedureTest, WaitsWhileKorvidRunsUnderAnyOfItsPaths)
{
    // The running application is reported through a link to the folder.
    std::filesystem::create_directory_symlink(folder_, root_ / "alias");
    // The path differs in text from the folder, by the alias and the ./, yet must name the same
    // bundle.
    running_ = {root_ / "alias/./Korvid.app"};
    onSleep_ = [&] {
        std::map<std::string, std::string> now = Snapshot(folder_);
        for (auto item = now.begin(); item != now.end();)
            item = item->first.rfind("update_", 0) == 0 ? now.erase(item) : std::next(item);
        EXPECT_EQ(before_, now) << "nothing is replaced while Korvid runs";
        // At the third sleep only the updater itself is left running, so the wait ends after
        // exactly 3 sleeps.
        if (sleeps_ == 3)
            running_ = {folder_ + "VeltoBrowserUpdater.app"};
    };
    Serve("", Response(MakeZip(UPDATE)), 1);
    EXPECT_EQ(UpdateOutcome::Updated, Run(1));
    EXPECT_EQ(3, sleeps_);
    EXPECT_NE(view_.labels.end(), std::find(view_.labels.begin(), view_.labels.end(), "Waiting for KORVID to finish..."));
    EXPECT_EQ(Updated(before_), Snapshot(folder_));
    std::filesystem::remove(root_ / "alias");
}

TEST_F(UpdateProcedureTest, CancelInEachPhaseChangesNothing)
{
    // Cancel fires in the phase whose label starts with the given word; the bundle is reported
    // running so the waiting phase is reached.
    for (const char* phase : {"Downloading", "Uncompressing", "Waiting"}) {
        SCOPED_TRACE(phase);
        view_ = FakeView();
        view_.cancelWhen = phase;
        running_ = {folder_ + "Korvid.app"};
        sleeps_ = 0;
        // The ASSERT leaves only the lambda but fails the test if the wait ignores Cancel for 100
        // sleeps.
        onSleep_ = [&] { ASSERT_LT(sleeps_, 100) << "the wait must end on cancel"; };
        Serve("", Response(MakeZip(UPDATE)), 1);
        ExpectUntouched(Run(1), UpdateOutcome::Canceled);
        EXPECT_TRUE(view_.errors.empty()) << phase;
        EXPECT_TRUE(view_.informations.empty()) << phase;
    }
}

TEST_F(UpdateProcedureTest, ProgressWithoutContentLengthStaysIndeterminate)
{
    // The reply has no Content-Length, so the download has no known total.
    Serve("", "HTTP/1.0 200 OK\r\n\r\n" + MakeZip(UPDATE), 1);
    std::vector<std::string> downloading;
    view_.onPump = [&] {};
    EXPECT_EQ(UpdateOutcome::Updated, Run(1));
    EXPECT_GT(view_.steps, 0);
    for (const std::string& label : view_.labels)
        if (label.rfind("Downloading", 0) == 0)
            downloading.push_back(label);
    ASSERT_FALSE(downloading.empty());
    // Without a total, the last download label gives a byte count and no " / total".
    EXPECT_EQ(std::string::npos, downloading.back().find(" / "));
    EXPECT_EQ(" bytes", downloading.back().substr(downloading.back().size() - 6));
}

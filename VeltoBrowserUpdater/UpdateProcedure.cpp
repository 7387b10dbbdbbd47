/*
 * Runs the update in a fixed order. An optional licence request comes first, then a temporary
 * archive file and a temporary folder beside the updater, the download, the digest check,
 * unpacking into the temporary folder, a wait until the application at `APP_PATH` no longer runs,
 * the replacement with rollback on error, and finally a notice and the application's launch. Every
 * failure goes through `Abort`, which shows the specific error and then the cancellation notice. A
 * cancel returns `Canceled` with no message. The temporary file and folder are owned by scoped
 * objects, so every return removes them.
 */
#include "UpdateProcedure.h"

#include "FileDesc.h"
#include "Inet.h"
#include "Replacement.h"
#include "Strings.h"
#include "UpdateDownload.h"
#include "UpdateSafety.h"
#include "UpdateUnzip.h"
#include "Util.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace zel {

// `mkstemp` and `mkdtemp` need the trailing six X's and rewrite them in place, so the templates
// are copied into writable strings first.
const char ZIP_BASENAME[] = "update_XXXXXX";
const char DIR_BASENAME[] = "update_XXXXXX";

namespace {

const int LICENCE_TIMEOUT_SECONDS = 5000;
const int WAIT_ROUND_MS = 100;

CFString Message(int group, int id)
{
    return strings.Get(group, id);
}

// The URL of a request about this update; the code is percent-encoded.
std::string RequestUrl(const std::string& base, const std::string& code)
{
    // Both the licence request and the archive request use this form: the base URL, "?r=" and the
    // encoded code.
    return base + "?r=" + CInet::URLEncode(code);
}

// Status 2: the licence from the update server, shown for agreement.
UpdateOutcome AskLicence(const Globals& parameters, UpdateView& view, const UpdateEnvironment& environment)
{
    std::string text;
    int status = 0;
    try {
        view.SetLabel(Message(STR_GROUP_UPDATE_STATUS, 2));
        view.EnableCancel(false);
        view.SetIndeterminate();
        view.ProcessEvents();
        // `status` is filled by `InetGet`; the body arrives in Shift-JIS and is shown as UTF-8.
        std::string body = InetGet(CFString(RequestUrl(environment.settings.executeUrl, parameters.code)),
                                   LICENCE_TIMEOUT_SECONDS, &status);
        text = ShiftJisToUtf8(body);
    } catch (const std::exception&) {
        Abort(view, Message(STR_GROUP_MESSAGES, 51));
        return UpdateOutcome::Failed;
    }
    if (status < 200 || status > 299) {
        // The non-2xx status goes into message 50's %d.
        Abort(view, CFString::sprintf(Message(STR_GROUP_MESSAGES, 50), status));
        return UpdateOutcome::Failed;
    }
    // An empty text is treated like a failed download, since there would be no licence to agree
    // to.
    if (text.empty()) {
        Abort(view, Message(STR_GROUP_MESSAGES, 51));
        return UpdateOutcome::Failed;
    }
    // `Updated` here only means "go on"; `RunUpdate` returns any other outcome straight away.
    return view.ShowLicence(text) ? UpdateOutcome::Updated : UpdateOutcome::Declined;
}

// The temporary archive: a file without a name in the updater's folder.
struct TemporaryArchive {
    std::unique_ptr<FILE, int (*)(FILE*)> stream{nullptr, std::fclose};

    bool Create(const std::string& folder)
    {
        std::string path = folder + ZIP_BASENAME;
        FileDesc fd(mkstemp(path.data()));
        if (fd.Get() < 0)
            return false;
        // Unlinking right after creation leaves the file reachable only through the open
        // descriptor, so it vanishes once the stream closes, whichever path returns.
        unlink(path.c_str());
        stream.reset(fdopen(fd.Get(), "r+b"));
        if (!stream)
            return false;
        // From here the stream alone closes the descriptor.
        fd.Release();
        return true;
    }
};

// The temporary folder beside the updater, removed with its content at the end.
struct TemporaryFolder {
    std::string path;

    // An empty path means `Create` never succeeded. The error_code overload keeps `remove_all`
    // from throwing inside a destructor.
    ~TemporaryFolder()
    {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    bool Create(const std::string& folder)
    {
        std::string name = folder + DIR_BASENAME;
        if (!mkdtemp(name.data()))
            return false;
        // The trailing slash lets `Unzip` and `Replacement` append entry names directly.
        path = name + "/";
        return true;
    }
};

bool ApplicationRuns(const std::string& applicationPath, const UpdateEnvironment& environment)
{
    // `SamePath` resolves links on both sides, and a path that cannot be resolved never matches.
    for (const std::string& running : environment.runningApplications())
        if (safety::SamePath(running, applicationPath))
            return true;
    return false;
}

UpdateOutcome Replace(const std::vector<std::string>& files, const std::string& tempFolder, UpdateView& view,
                      const UpdateEnvironment& environment)
{
    view.SetLabel(Message(STR_GROUP_UPDATE_STATUS, 4));
    view.EnableCancel(false);
    view.ProcessEvents();
    Replacement replacement(environment.folder, tempFolder);
    try {
        replacement.Run(files);
    } catch (const ReplacementError& error) {
        // The error's id indexes group 99, e.g. 15 with the path in its %s. The message is shown
        // before the rollback starts.
        Abort(view, CFString::sprintf(Message(STR_GROUP_MESSAGES, error.messageId), error.path.c_str()));
        replacement.RollBack();
        return UpdateOutcome::Failed;
    }
    // Backups are deleted only after every file was replaced.
    replacement.DeleteBackups();
    return UpdateOutcome::Updated;
}

} // namespace

void Abort(UpdateView& view, const CFString& message)
{
    // Two boxes: the specific error first, then message 18, saying the update was stopped.
    view.ErrorBox(message);
    view.ErrorBox(Message(STR_GROUP_MESSAGES, 18));
}

UpdateOutcome RunUpdate(const Globals& parameters, UpdateView& view, const UpdateEnvironment& environment)
{
    // Only this status fetches the licence first; a declined or failed licence ends the run before
    // anything is created.
    if (parameters.status == UPDATE_STATUS_LICENCE_FIRST) {
        UpdateOutcome licence = AskLicence(parameters, view, environment);
        if (licence != UpdateOutcome::Updated)
            return licence;
    }

    TemporaryArchive archive;
    if (!archive.Create(environment.folder)) {
        Abort(view, Message(STR_GROUP_MESSAGES, 10));
        return UpdateOutcome::Failed;
    }
    TemporaryFolder tempFolder;
    // On this failure the archive created just before is closed, and so removed, by its
    // destructor.
    if (!tempFolder.Create(environment.folder)) {
        Abort(view, Message(STR_GROUP_MESSAGES, 11));
        return UpdateOutcome::Failed;
    }

    // After the licence is agreed to, the archive comes from `agreedUrl`; otherwise the execute
    // request itself returns it.
    const std::string& base = parameters.status == UPDATE_STATUS_LICENCE_FIRST ? environment.settings.agreedUrl
                                                                                : environment.settings.executeUrl;
    DownloadResult download;
    try {
        download = DownloadToFile(RequestUrl(base, parameters.code), archive.stream.get(), view);
    } catch (const std::exception&) {
        Abort(view, Message(STR_GROUP_MESSAGES, 13));
        return UpdateOutcome::Failed;
    }
    // A cancel may arrive after the last piece, so the view is asked as well as the result.
    if (download.canceled || view.Canceled())
        return UpdateOutcome::Canceled;
    // SECURITY-CRITICAL: an archive whose digest the server sent is unpacked
    // only when it matches (UpdateSafety.h).
    if (download.announcedDigest && *download.announcedDigest != download.bodyDigest) {
        Abort(view, Message(STR_GROUP_MESSAGES, 13));
        return UpdateOutcome::Failed;
    }

    std::vector<std::string> files;
    std::vector<uint64_t> sizes;
    // `Unzip` reads the same stream that the download wrote.
    if (!Unzip(archive.stream.get(), tempFolder.path, files, sizes, view)) {
        // A cancel during unpacking also makes `Unzip` fail, and is told apart here so no error is
        // shown.
        if (view.Canceled())
            return UpdateOutcome::Canceled;
        Abort(view, Message(STR_GROUP_MESSAGES, 14));
        return UpdateOutcome::Failed;
    }

    const std::string applicationPath = environment.folder + APP_PATH;
    // Waits in 100 ms rounds with no time limit, until the application quits or the user cancels.
    while (!view.Canceled() && ApplicationRuns(applicationPath, environment)) {
        view.SetLabel(Message(STR_GROUP_UPDATE_STATUS, 3));
        view.EnableCancel(true);
        view.ProcessEvents();
        environment.sleep(WAIT_ROUND_MS);
    }
    if (view.Canceled())
        return UpdateOutcome::Canceled;

    UpdateOutcome outcome = Replace(files, tempFolder.path, view, environment);
    if (outcome != UpdateOutcome::Updated)
        return outcome;
    view.InformationBox(Message(STR_GROUP_MESSAGES, 3), Message(STR_GROUP_UPDATE_STATUS, 5));
    // The launch happens only after the information box is closed.
    environment.launch(applicationPath);
    return UpdateOutcome::Updated;
}

} // namespace zel

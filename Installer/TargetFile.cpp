/*
 * Writes a file under a hidden, uniquely named temporary beside its target and renames it into
 * place on Commit. Create must come first, then Write as often as needed, then Commit. The
 * destructor's Discard closes and unlinks whatever temporary is still held, so a failed or
 * abandoned write leaves the old target as it was.
 */
#include "TargetFile.h"

#include "FileSync.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<unsigned> g_serial{0};

} // namespace

CTargetFile::CTargetFile(std::string target, WriteFunction write)
    : m_target(std::move(target)), m_write(write ? write : &::write)
{
}

CTargetFile::~CTargetFile()
{
    Discard();
}

bool CTargetFile::Create(mode_t mode)
{
    size_t slash = m_target.rfind('/');
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the folder is empty and the name
    // is the whole target. For "/a/app.dat" the candidate is "/a/.~app.dat.<pid>.<serial>.part".
    std::string folder = m_target.substr(0, slash + 1), name = m_target.substr(slash + 1);
    // A hidden name of our own in the target's folder, so the rename never crosses file systems.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%ld.%u.part", static_cast<long>(::getpid()), g_serial++);
        std::string candidate = folder + ".~" + name.substr(0, 200) + suffix;
        m_fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_temporary = candidate;
            return true;
        }
        // Under O_EXCL, EEXIST only means the name is taken, so the loop tries the next serial;
        // any other error ends Create at once.
        if (errno != EEXIST) return false;
    }
    return false;
}

bool CTargetFile::Write(const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = m_write(m_fd, at, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool CTargetFile::Commit()
{
    int fd = m_fd;
    // The descriptor is taken first so Discard never closes it a second time. On any failure the
    // temporary name stays set, and the destructor unlinks it.
    m_fd = -1;
    // Only a replaced file needs its own flush: a new one is covered by the run's final file-system flush.
    struct stat info;
    bool replaces = ::lstat(m_target.c_str(), &info) == 0;
    if (replaces && SyncCalls().fsync(fd) != 0) {
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) return false;
    if (SyncCalls().rename(m_temporary.c_str(), m_target.c_str()) != 0) return false;
    // Cleared so the destructor does not unlink this path, which now names the target.
    m_temporary.clear();
    return !replaces || SyncFolderOf(m_target);
}

void CTargetFile::Discard()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

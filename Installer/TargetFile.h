// A file written under a temporary name beside its target and renamed over
// the target only when complete, so a failed or cancelled write never leaves
// a partial file in the target's place.
#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

class CTargetFile {
public:
    // The write call; tests put a failing one in its place.
    using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);

    explicit CTargetFile(std::string target, WriteFunction write = nullptr);
    // Removes the temporary file unless Commit succeeded.
    ~CTargetFile();
    CTargetFile(const CTargetFile&) = delete;
    CTargetFile& operator=(const CTargetFile&) = delete;

    // Creates the temporary file with the given permissions (less the umask).
    bool Create(mode_t mode = 0666);
    bool Write(const void* data, size_t size);
    // Closes the file (errors checked) and renames it over the target; a replaced
    // target's new contents are flushed before the rename and its folder after it.
    bool Commit();

    const std::string& TemporaryPath() const { return m_temporary; }

private:
    void Discard();

    std::string m_target;
    std::string m_temporary;
    WriteFunction m_write;
    int m_fd = -1;
};

// A fresh folder under the system's temporary folder for one test, removed
// with everything in it at the end.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

class ScratchFolder {
public:
    ScratchFolder()
    {
        static std::atomic<int> serial{0};
        path_ = std::filesystem::temp_directory_path()
              / ("korvid_mac_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        path_ = std::filesystem::canonical(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a name inside the folder, as text.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

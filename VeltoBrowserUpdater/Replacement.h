// Puts the unpacked files in place of the updater folder's items: each
// existing item is first renamed to a backup beside it, then the new file is
// moved in. On failure everything this run did is taken back.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zel {

// A failed step: the message (99, messageId) and the path it names.
struct ReplacementError : std::runtime_error {
    ReplacementError(int messageId, const std::string& path)
        : std::runtime_error(path), messageId(messageId), path(path)
    {
    }
    int messageId;
    std::string path;
};

extern const char REN_BASENAME[];

class Replacement {
public:
    // Both folders end with "/".
    Replacement(std::string folder, std::string tempFolder);

    // Backs up every existing target, then installs every file. Throws
    // ReplacementError at the first failure (nothing is taken back yet).
    void Run(const std::vector<std::string>& names);
    // Removes what this run installed and made, and gives the backups their
    // names back; failures are ignored.
    void RollBack();
    // After success: the backups are no longer needed.
    void DeleteBackups();

private:
    void BackUp(const std::string& name);
    void Install(const std::string& name);
    // Creates the missing folders of a target below the updater's folder.
    void MakeFolders(const std::string& relativeFolder);

    std::string folder_;
    std::string tempFolder_;
    struct Backup {
        std::string target;
        std::string backup;
    };
    std::vector<Backup> backups_;
    std::vector<std::string> installed_;
    std::vector<std::string> createdFolders_;
};

} // namespace zel

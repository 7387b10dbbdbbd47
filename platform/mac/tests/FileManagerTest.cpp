/*
 * Tests the File Manager layer on scratch files. FSRenameUnicode and FSMoveObject refuse to
 * replace existing names, and moves to another file system fail with diffVolErr. Folder creation,
 * alias detection and deletion treat symbolic links as aliases, and FSFindFolder builds user
 * folders from HOME. Ref turns a path into an FSRef, and SecondVolume supplies a folder on a
 * different device for the cross-volume case.
 */
#include <CoreServices/CoreServices.h>

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Write(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

FSRef Ref(const std::string& path)
{
    FSRef ref;
    // A failure marks the test as failed without stopping it.
    EXPECT_EQ(noErr, FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr)) << path;
    return ref;
}

std::u16string Utf16(const char16_t* text)
{
    return text;
}

// A folder on another file system than the scratch folders: a small tmpfs
// this test mounts (as root) and unmounts, else /dev/shm when it is one.
class SecondVolume {
public:
    // Tries a tmpfs mount first, and only when running as root, then falls back to /dev/shm. A
    // folder is kept only when stat shows a device id different from the scratch folder's;
    // otherwise path_ stays empty.
    explicit SecondVolume(const ScratchFolder& here)
    {
        struct stat hereInfo, info;
        if (stat(here.path().c_str(), &hereInfo) != 0)
            return;
        std::string mountPoint = here / "volume";
        std::filesystem::create_directory(mountPoint);
        if (geteuid() == 0 && mount("korvid_test", mountPoint.c_str(), "tmpfs", 0, "size=1m") == 0) {
            mounted_ = true;
            path_ = mountPoint;
        } else if (stat("/dev/shm", &info) == 0 && info.st_dev != hereInfo.st_dev) {
            path_ = "/dev/shm";
        }
        if (!path_.empty() && (stat(path_.c_str(), &info) != 0 || info.st_dev == hereInfo.st_dev))
            path_.clear();
    }
    ~SecondVolume()
    {
        // The lazy detach lets the mount go even if it is busy. The ScratchFolder, declared
        // earlier in each test, is destroyed after this object and removes the mount point.
        if (mounted_)
            umount2(path_.c_str(), MNT_DETACH);
    }
    // Not copyable, so one object owns the mount and unmounts it once.
    SecondVolume(const SecondVolume&) = delete;
    SecondVolume& operator=(const SecondVolume&) = delete;

    // Empty when no second file system could be had.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool mounted_ = false;
};

OSErr Rename(const FSRef& ref, const std::u16string& name)
{
    return FSRenameUnicode(&ref, name.size(), reinterpret_cast<const UniChar*>(name.data()), kTextEncodingUnknown, nullptr);
}

} // namespace

TEST(FileManagerTest, RenamesNeverReplace)
{
    ScratchFolder folder;
    Write(folder / "a", "A");
    Write(folder / "b", "B");
    EXPECT_EQ(dupFNErr, Rename(Ref(folder / "a"), Utf16(u"b")));
    EXPECT_EQ("A", Read(folder / "a"));
    EXPECT_EQ("B", Read(folder / "b"));
    // The UTF-16 name is stored on disk in UTF-8.
    EXPECT_EQ(noErr, Rename(Ref(folder / "a"), Utf16(u"\u65E5.bak")));
    EXPECT_EQ("A", Read(folder / "\xE6\x97\xA5.bak"));
    // A slash in the new name gives paramErr instead of moving the file into a subfolder.
    EXPECT_EQ(paramErr, Rename(Ref(folder / "b"), Utf16(u"x/y")));
    FSRef missing;
    // After the rename, the old path no longer resolves to an FSRef.
    EXPECT_EQ(fnfErr, FSPathMakeRef(reinterpret_cast<const UInt8*>((folder / "a").c_str()), &missing, nullptr));
}

TEST(FileManagerTest, MovesIntoAFolderWithoutReplacing)
{
    ScratchFolder folder;
    std::filesystem::create_directory(folder.path() / "into");
    Write(folder / "f", "new");
    FSRef into = Ref(folder / "into");
    FSRef file = Ref(folder / "f");
    FSRef moved;
    ASSERT_EQ(noErr, FSMoveObject(&file, &into, &moved));
    EXPECT_EQ(folder / "into/f", moved.path);
    EXPECT_EQ("new", Read(folder / "into/f"));

    Write(folder / "f", "second");
    file = Ref(folder / "f");
    EXPECT_EQ(dupFNErr, FSMoveObject(&file, &into, nullptr));
    EXPECT_EQ("new", Read(folder / "into/f"));
    // Moving a file into itself fails with dirNFErr because the destination is not a folder.
    EXPECT_EQ(dirNFErr, FSMoveObject(&file, &file, nullptr));
}

TEST(FileManagerTest, MovesAcrossVolumesFailAsOnTheMac)
{
    ScratchFolder folder;
    SecondVolume volume(folder);
    if (volume.path().empty())
        GTEST_SKIP() << "no second file system: a tmpfs cannot be mounted here and /dev/shm is on this one";
    Write(folder / "f", "x");
    FSRef file = Ref(folder / "f");
    FSRef other = Ref(volume.path());
    EXPECT_EQ(diffVolErr, FSMoveObject(&file, &other, nullptr));
    EXPECT_EQ("x", Read(folder / "f"));
    // The failed move leaves no partial copy on the other volume.
    EXPECT_FALSE(std::filesystem::exists(volume.path() + "/f"));
}

TEST(FileManagerTest, FoldersAliasesAndDeletion)
{
    ScratchFolder folder;
    std::u16string name = u"new";
    FSRef parent = Ref(folder.path().string());
    auto create = [&] {
        return FSCreateDirectoryUnicode(&parent, name.size(), reinterpret_cast<const UniChar*>(name.data()),
                                        kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr);
    };
    ASSERT_EQ(noErr, create());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "new"));
    EXPECT_EQ(dupFNErr, create());

    std::filesystem::create_symlink(folder.path() / "new", folder.path() / "alias");
    FSRef alias = Ref(folder / "alias");
    FSRef real = Ref(folder / "new");
    Boolean isAlias = false, isFolder = true;
    ASSERT_EQ(noErr, FSIsAliasFile(&alias, &isAlias, &isFolder));
    EXPECT_TRUE(isAlias);
    // A symbolic link counts as an alias and not as a folder, even when it points to one; the real
    // folder is the reverse.
    EXPECT_FALSE(isFolder);
    ASSERT_EQ(noErr, FSIsAliasFile(&real, &isAlias, &isFolder));
    EXPECT_FALSE(isAlias);
    EXPECT_TRUE(isFolder);

    Write(folder / "new/inside", "x");
    // Deleting a non-empty folder fails, while deleting the link removes only the link and keeps
    // the target's contents.
    EXPECT_NE(noErr, FSDeleteObject(&real));
    EXPECT_EQ(noErr, FSDeleteObject(&alias));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "new/inside"));
}

TEST(FileManagerTest, UserFoldersComeFromHome)
{
    ScratchFolder home;
    // HOME is saved and set back by hand because FSFindFolder reads it on every call; a HOME that
    // was unset comes back as an empty one.
    std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    FSRef ref;
    // Without createFolder a missing Music folder is fnfErr; with createFolder the folder is made.
    EXPECT_EQ(fnfErr, FSFindFolder(kUserDomain, kMusicDocumentsFolderType, false, &ref));
    ASSERT_EQ(noErr, FSFindFolder(kUserDomain, kMusicDocumentsFolderType, true, &ref));
    EXPECT_EQ(home / "Music", ref.path);
    std::filesystem::create_directory(home.path() / "Desktop");
    // The domain argument is not used, so kOnAppropriateDisk finds the same Desktop.
    ASSERT_EQ(noErr, FSFindFolder(kOnAppropriateDisk, kDesktopFolderType, false, &ref));
    EXPECT_EQ(home / "Desktop", ref.path);
    setenv("HOME", saved.c_str(), 1);
}

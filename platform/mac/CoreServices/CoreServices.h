// The CoreServices calls the Mac programs make, written for Linux: the File
// Manager over paths, the Folder Manager over $HOME, Launch Services' item
// flags and Gestalt. On a Mac the system framework's header takes this one's place.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <string>

typedef int32_t OSStatus;
typedef int16_t OSErr;
typedef uint32_t OSType;
typedef uint8_t UInt8;

enum : OSStatus {
    noErr = 0,
    fnfErr = -43,       // no such file or folder
    dupFNErr = -48,     // the name is taken
    paramErr = -50,
    ioErr = -36,
    dirNFErr = -120,    // no such folder
    diffVolErr = -1303, // the move crosses volumes
    gestaltUndefSelectorErr = -5551,
};

typedef unsigned long UniCharCount;
typedef uint32_t TextEncoding;
typedef uint32_t FSCatalogInfoBitmap;
struct FSCatalogInfo;
struct FSSpec;

enum { kTextEncodingUnknown = 0xFFFF, kFSCatInfoNone = 0 };

// Names an item that exists; here, its absolute path.
struct FSRef {
    std::string path;
};

// File Manager.
OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, uint32_t maxPathSize);
OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                               FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef,
                               FSSpec* newSpec, uint32_t* newDirID);
// Renames within the item's folder; never replaces an existing item (dupFNErr).
OSErr FSRenameUnicode(const FSRef* ref, UniCharCount nameLength, const UniChar* name, TextEncoding encodingHint,
                      FSRef* newRef);
// Moves into another folder under the same name; never replaces, and fails
// with diffVolErr across volumes, as on the Mac.
OSErr FSMoveObject(const FSRef* ref, const FSRef* destDirectory, FSRef* newRef);
// Deletes a file, or a folder that is empty.
OSErr FSDeleteObject(const FSRef* ref);
// A Finder alias is a symbolic link here.
OSErr FSIsAliasFile(const FSRef* fileRef, Boolean* aliasFileFlag, Boolean* folderFlag);

// Folder Manager: the user's folders below $HOME.
enum : int16_t { kOnAppropriateDisk = -32767, kUserDomain = -32763 };
enum : OSType {
    kDesktopFolderType = 'desk',
    kMusicDocumentsFolderType = 0xB5646F63, // 'µdoc'
};
OSErr FSFindFolder(int16_t vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);

// Launch Services: what the Finder would show of an item.
typedef uint32_t LSRequestedInfo;
enum : uint32_t { kLSRequestAllFlags = 0x10, kLSItemInfoIsInvisible = 0x40 };
struct LSItemInfoRecord {
    uint32_t flags;
};
// Dot names are invisible, as the Finder hides them.
OSStatus LSCopyItemInfoForRef(const FSRef* ref, LSRequestedInfo whichInfo, LSItemInfoRecord* info);

// Gestalt: Linux has no Mac system version of its own, so the version selectors
// ('sys1', 'sys2', 'sys3') answer the system the programs target, 10.7.5; every
// other selector is unknown.
typedef int32_t SInt32;
OSErr Gestalt(OSType selector, SInt32* response);

/*
 * Holds the single application object that the wizard pages and the install run share, and fills
 * it from the setting file. LoadSetting reads the whole file, decrypts everything after the
 * leading key in place, checks the header, parses the format sections between the header and the
 * directory table into the sound and patch lists, and derives the default sound destination from
 * the header's pack folder. Install drives CInstallRun against that loaded state and turns each
 * exception into a cancel or a message for the page. SetCurrentController swaps the wizard's
 * windows in place.
 */
#include "Application.h"

#include "AutoreleasePool.h"
#include "Camellia.h"
#include "DirTree.h"
#include "FileStreams.h"
#include "FormatSections.h"
#include "FormatString.h"
#include "InstallRun.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "Util.h"

#include <cstdio>
#include <iterator>

namespace {

// Mac OS X 10.7 and later install below the home folder by default.
bool DefaultsToHome()
{
    int major = 0, minor = 0, fix = 0;
    // At least major and minor must parse; fewer than two fields counts as not defaulting to home.
    // "10.7.5" gives 10, 7 and true, "10.6.8" gives false, and "11.0" parses two fields and gives
    // true.
    if (std::sscanf(zel::GetOSVersion().ToString().c_str(), "%d.%d.%d", &major, &minor, &fix) < 2) return false;
    return major > 10 || (major == 10 && minor > 6);
}

} // namespace

CApplication& app()
{
    // A function-local static, built on the first call and the same object on every later one.
    static CApplication instance;
    return instance;
}

CApplication::CApplication()
    : mainProgramDestination(CFString("/Applications/") + CFString("QuindLane/Korvid")), bundlePath(zel::BundlePath())
{
    // An existing document folder turns the main program's install off by default; an empty
    // result, where the folder lookup failed, leaves it on.
    CFString documents = GetKorvidDocumentDir();
    if (documents.Length() && zel::DirectoryExists(documents)) installMainProgram = false;
}

void CApplication::SetCurrentController(CBasePage& page)
{
    page.Setup();
    if (m_currentPage) {
        // The new window takes the old window's frame and comes to the front before the old one
        // closes, so the switch happens in the same place; only the very first page is centered.
        page.Window().SetFrame(m_currentPage->Window().Frame());
        page.Window().MakeKeyAndOrderFront();
        m_currentPage->Window().Close();
    } else {
        page.Window().Center();
    }
    m_currentPage = &page;
}

CFString CApplication::GetDefaultDatName() const
{
    // StandardizingPath resolves the two ".." steps against the bundle path.
    return (bundlePath + "/../../" + "ifc.dat").StandardizingPath();
}

CFString CApplication::AddFixedInstallPath(const CFString& folder) const
{
    CFString a = folder.RemovePathDelimiter().LowerCase();
    CFString b = fixedInstallPath.RemovePathDelimiter().LowerCase();
    // The comparison ignores case and a trailing delimiter: with a fixed path "soundroot/Pack",
    // "/Users/a/SoundRoot/pack/" ends with it and is returned unchanged, while "/Users/a" becomes
    // "/Users/a/soundroot/Pack".
    if (a.Length() >= b.Length() && a.SubString(a.Length() - b.Length(), -1) == b) return folder;
    return folder.Combine(fixedInstallPath);
}

CFString GetKorvidDocumentDir()
{
    FSRef ref;
    UInt8 path[1024];
    // A failure of either the folder lookup or the path conversion gives an empty path.
    if (FSFindFolder(kUserDomain, kMusicDocumentsFolderType, false, &ref) != noErr
        || FSRefMakePath(&ref, path, sizeof path) != noErr)
        return CFString();
    CFString music(reinterpret_cast<const char*>(path));
    if (!zel::DirectoryExists(music)) return CFString();
    return music.Combine("teskano/Korvid");
}

void CApplication::LoadSetting(CFString path)
{
    zel::CAutoreleasePool pool;
    settingPath = path;
    // Built once up front, so every format check below throws the same message naming the file.
    const RuntimeError formatError(FormatString(strings.Get(STR_GROUP_MESSAGES, 18), path));

    ifstream_ex file(path.ToFSString().c_str(), std::ios::in | std::ios::binary);
    if (!file) throw RuntimeError(strings.Get(STR_GROUP_MESSAGES, 25));
    file.seekg(0, std::ios::end);
    std::streamoff length = file.tellg();
    // The constructor of CCamellia256 reads 32 key bytes from the start of the buffer, and Blocks
    // throws on a partial block, so short or ragged files are rejected here first.
    if (length < 32 || length % 16 != 0) throw formatError;
    settingContents.assign(static_cast<size_t>(length), 0);
    file.seekg(0, std::ios::beg);
    if (!file.read(reinterpret_cast<char*>(settingContents.data()), length)) throw formatError;

    // The file's leading bytes serve as the key; the rest is decrypted in place, leaving the key
    // bytes as they were.
    CCamellia256 cipher(settingContents.data(), false);
    cipher.Blocks(settingContents.data() + SETTING_KEY_SIZE, settingContents.size() - SETTING_KEY_SIZE);

    if (settingContents.size() < SETTING_HEADER_SIZE) throw formatError;
    header = ReadSettingHeader(settingContents);
    // The header is checked against the decrypted size before dirTableOffset is used below as an
    // end position.
    if (!IsValidSettingHeader(header, settingContents.size())) throw formatError;
    // The pack folder becomes a folder of its own below the destination.
    if (!IsSafeName(FieldText(header.packFolder))) throw formatError;

    strings.Set(STR_GROUP_WORDS, STR_ID_PRODUCT_NAME, CFString(FieldText(header.productName)));

    FormatList sounds, patches;
    try {
        std::string text(settingContents.begin() + SETTING_HEADER_SIZE, settingContents.begin() + header.dirTableOffset);
        ReadFormatSections(text, sounds, patches);
    } catch (const PackFormatError&) {
        // Parse errors of the sections are reported with the same message as every other format
        // fault.
        throw formatError;
    }
    soundNumbers = sounds.numbers;
    soundNames = sounds.names;
    soundPaths = sounds.paths;
    // Every load resets the choices: one unselected flag per listed sound or patch.
    soundSelected.assign(soundNumbers.size(), false);
    patchNumbers = patches.numbers;
    patchNames = patches.names;
    patchPaths = patches.paths;
    patchPairNumbers = patches.pairs;
    patchSelected.assign(patchNumbers.size(), false);

    // The licence shown on the licence page travels with the pack, in UTF-8.
    licenseText = CFString();
    // A missing License.txt beside the setting file is no error; the licence text just stays
    // empty.
    ifstream_ex license(path.ExtractFilePath().Combine("License.txt").ToFSString().c_str(), std::ios::in | std::ios::binary);
    if (license) licenseText = CFString(std::string(std::istreambuf_iterator<char>(license), std::istreambuf_iterator<char>()));

    fixedInstallPath = CFString("soundroot").Combine(CFString(FieldText(header.packFolder)));
    soundDestination = CFString("/") + fixedInstallPath;
    // With a pack folder "Pack1" the destination is "/soundroot/Pack1", and on 10.7 or later
    // "~/soundroot/Pack1".
    if (DefaultsToHome()) soundDestination = CFString("~") + soundDestination;
}

bool CApplication::Install(IInstallPage& page, CFString* error, std::mutex& suspend, const std::atomic<bool>& cancel)
{
    zel::CAutoreleasePool pool;
    try {
        CInstallRun(*this, page, suspend, cancel).Run();
        return true;
    } catch (const cancel_install&) {
        // A cancel returns false and leaves *error as it was.
        return false;
    } catch (const RuntimeError& e) {
        *error = e.Message();
    } catch (const std::bad_alloc&) {
        *error = strings.Get(STR_GROUP_MESSAGES, 17);
    } catch (...) {
        // The run must hand every failure to the page as text: it is the worker's last frame.
        *error = strings.Get(STR_GROUP_MESSAGES, 6);
    }
    // Reached only after one of the catch blocks above has set *error.
    return false;
}

/*
 * Keeps waveforms keyed by the lower-cased path and drops the least recently used entry once the
 * count passes MAX_ENTRIES. Add and Find stamp entries from a single increasing counter, and Evict
 * scans the whole map for the smallest stamp. The folder operations build a new map and swap it in
 * only at the end, so an exception partway leaves map_ as it was.
 */
#include "WaveformList.h"

#include "Path.h"
#include "Text.h"

namespace {

CString FolderKey(const CString& folder)
{
    // The trailing delimiter keeps folder c:\a from matching entries under c:\ab.
    return zel::AddPathDelimiter(zel::LowerCase(folder));
}

bool IsBelow(const CString& key, const CString& folderKey)
{
    // Requiring a longer key keeps an entry named exactly like the folder from counting as below
    // it.
    return key.GetLength() > folderKey.GetLength() && zel::StartsWith(key, folderKey);
}

} // namespace

void CWaveformList::Touch(const WaveformPtr& waveform)
{
    // One counter for adds and finds: a larger stamp means more recent use.
    if (waveform) waveform->useStamp = ++nextStamp_;
}

void CWaveformList::Add(const CString& path, const WaveformPtr& waveform)
{
    Touch(waveform);
    map_[zel::LowerCase(path)] = waveform;
    // Each Add grows the map by at most one entry, so a single eviction restores the limit.
    if (map_.size() > MAX_ENTRIES) Evict();
}

void CWaveformList::Evict()
{
    // The first in key order among equal stamps: only a strictly smaller stamp replaces the candidate.
    auto victim = map_.begin();
    // An empty entry counts as stamp 0, so it goes before any entry that has been used.
    auto stampOf = [](const WaveformPtr& waveform) { return waveform ? waveform->useStamp : 0; };
    for (auto it = map_.begin(); it != map_.end(); ++it)
        if (stampOf(it->second) < stampOf(victim->second)) victim = it;
    map_.erase(victim);
}

WaveformPtr CWaveformList::Find(const CString& path)
{
    auto it = map_.find(zel::LowerCase(path));
    if (it == map_.end()) return WaveformPtr();
    Touch(it->second);
    return it->second;
}

void CWaveformList::Rename(const CString& oldPath, const CString& newPath)
{
    auto it = map_.find(zel::LowerCase(oldPath));
    if (it == map_.end()) return;
    CString newKey = zel::LowerCase(newPath);
    // The same path in another letter case maps to the same key, so nothing moves.
    if (newKey == it->first) return;
    // Insert first: when memory runs out the old entry is still there.
    WaveformPtr waveform = it->second;
    map_[newKey] = waveform;
    map_.erase(it);
}

void CWaveformList::RenameFolder(const CString& oldFolder, const CString& newFolder)
{
    const CString oldKey = FolderKey(oldFolder);
    const CString newKey = FolderKey(newFolder);
    Map rebuilt;
    for (const auto& entry : map_) {
        if (IsBelow(entry.first, oldKey))
            rebuilt[newKey + zel::SubString(entry.first, oldKey.GetLength())] = entry.second;
        else
            rebuilt.insert(rebuilt.end(), entry);
    }
    map_.swap(rebuilt);
}

void CWaveformList::RemoveFolder(const CString& folder)
{
    const CString key = FolderKey(folder);
    Map rebuilt;
    for (const auto& entry : map_)
        if (!IsBelow(entry.first, key)) rebuilt.insert(rebuilt.end(), entry);
    map_.swap(rebuilt);
}

void CWaveformList::Remove(const std::set<CString>& paths)
{
    // Paths that have no entry are ignored.
    for (const CString& path : paths) map_.erase(zel::LowerCase(path));
}

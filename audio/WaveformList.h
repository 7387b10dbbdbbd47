// CWaveformList: the computed waveforms by file path, for as long as the
// program runs; at most 5000, the least recently used goes first.
// User-interface thread only.
#pragma once

#include "CString.h"
#include "Waveform.h"

#include <map>
#include <set>

class CWaveformList {
public:
    static constexpr size_t MAX_ENTRIES = 5000;

    // Stores waveform under the path (any letter case), replacing an older
    // one; beyond 5000 entries the one used longest ago is dropped.
    void Add(const CString& path, const WaveformPtr& waveform);
    // The entry for the path in any letter case; empty when there is none.
    WaveformPtr Find(const CString& path);
    void Rename(const CString& oldPath, const CString& newPath);
    // Every entry below oldFolder moves below newFolder. All or nothing.
    void RenameFolder(const CString& oldFolder, const CString& newFolder);
    // Drops every entry below folder. All or nothing.
    void RemoveFolder(const CString& folder);
    void Remove(const std::set<CString>& paths);
    void Clear() { map_.clear(); }
    size_t Size() const { return map_.size(); }

private:
    using Map = std::map<CString, WaveformPtr>;

    void Touch(const WaveformPtr& waveform);
    void Evict();

    Map map_;
    LONGLONG nextStamp_ = 0;
};

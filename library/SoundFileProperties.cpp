#include "SoundFileProperties.h"

#include "ComPtr.h"
#include "DateTime.h"
#include "DshowPin.h"
#include "HandleOwner.h"
#include "Mp3StreamInfo.h"
#include "SampleGrabber.h"
#include "SoundFileChunks.h"
#include "StreamHeaders.h"
#include "Text.h"

#include <algorithm>
#include <cwctype>

namespace {

const wchar_t* const KEY_NAMES[12] = {L"C", L"C#", L"D", L"D#", L"E", L"F", L"F#", L"G", L"G#", L"A", L"A#", L"B"};
const double UNITS_PER_SECOND = 10000000.0;

CHandleOwner OpenForReading(const CString& path)
{
    return CHandleOwner(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The last write as one number of 100-ns units; 0 when it cannot be read.
int64_t LastWriteTime(HANDLE file)
{
    FILETIME time;
    if (!GetFileTime(file, nullptr, nullptr, &time)) return 0;
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// 0 when it cannot be read.
int64_t FileSize(HANDLE file)
{
    DWORD high = 0;
    SetLastError(NO_ERROR);
    DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return 0;
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

ListItemPtr NewFileItem(const CString& path, int64_t fileSize, int64_t fileDate, double duration)
{
    auto item = std::make_shared<CListItem>();
    item->SetPath(path);
    item->fileSize = fileSize;
    item->fileDate = fileDate;
    item->duration = duration;
    return item;
}

void SetFormat(CListItem& item, int channels, int sampleRate, int bits)
{
    item.channels = channels;
    item.sampleRate = sampleRate;
    item.bits = bits;
    item.SetStereoText(channels > 1 ? L"S" : L"M");
}

ListItemPtr ReadChunkFile(const CString& path)
{
    try {
        WAVEFORMATEX format = {};
        DWORD dataOffset = 0, dataSize = 0;
        int bigEndian = 0;
        CSoundFileTags tags;
        CHandleOwner file(ReadSoundFileChunks(path, format, dataOffset, dataSize, bigEndian, &tags));
        double duration = format.nAvgBytesPerSec > 0 ? double(dataSize) / double(format.nAvgBytesPerSec) : 0;
        ListItemPtr item = NewFileItem(path, FileSize(file.Get()), LastWriteTime(file.Get()), duration);
        SetFormat(*item, format.nChannels, static_cast<int>(format.nSamplesPerSec), format.wBitsPerSample);
        if (IsStoreSoundId(tags.soundId)) item->SetSoundId(tags.soundId);
        if (tags.tempo > 0) item->tempo = tags.tempo;
        if (tags.rootKey >= 0 && tags.rootKey <= 11) item->key = KEY_NAMES[tags.rootKey];
        return item;
    } catch (...) {
        return nullptr;
    }
}

ListItemPtr ReadMp3File(const CString& path)
{
    // Parsed and dated through one open: under Wine every open is a trip to its server.
    CHandleOwner file(OpenForReading(path));
    CMp3StreamInfo info;
    if (!file.IsValid() || !ParseMp3Stream(info, file.Get())) return nullptr;
    ListItemPtr item = NewFileItem(path, info.fileSize, LastWriteTime(file.Get()), Mp3Duration(info));
    SetFormat(*item, info.channelMode == 3 ? 1 : 2, static_cast<int>(info.sampleRate), 16);
    return item;
}

// Connects the free output pin of one filter to the free input pin of the
// next; false when a pin is missing or the graph cannot connect them.
bool ConnectFilters(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to)
{
    CComPtr<IPin> out = GetPin(from, PINDIR_OUTPUT);
    CComPtr<IPin> in = GetPin(to, PINDIR_INPUT);
    return out && in && SUCCEEDED(graph->Connect(out, in));
}

// The decoded format (all 0 when the graph does not tell it) and the
// duration in seconds (0 likewise) of a file, from a graph built only to
// learn them; it never runs. False when the graph cannot be built.
bool ReadDshowFormat(const CString& path, WAVEFORMATEX& format, double& duration)
{
    CComPtr<IGraphBuilder> graph;
    if (FAILED(graph.CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER))) return false;
    CComPtr<IBaseFilter> source;
    if (FAILED(graph->AddSourceFilter(path, nullptr, &source))) return false;
    CComPtr<IBaseFilter> grabberFilter;
    if (FAILED(grabberFilter.CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER))) return false;
    graph->AddFilter(grabberFilter, nullptr);
    CComQIPtr<ISampleGrabber> grabber(grabberFilter.p);
    if (!grabber) return false;
    AM_MEDIA_TYPE wanted = {};
    wanted.majortype = MEDIATYPE_Audio;
    wanted.subtype = MEDIASUBTYPE_PCM;
    wanted.formattype = FORMAT_WaveFormatEx;
    grabber->SetMediaType(&wanted);
    if (!ConnectFilters(graph, source, grabberFilter)) return false;
    CComPtr<IBaseFilter> renderer;
    if (FAILED(renderer.CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER))) return false;
    graph->AddFilter(renderer, nullptr);
    if (!ConnectFilters(graph, grabberFilter, renderer)) return false;

    format = {};
    AM_MEDIA_TYPE connected = {};
    if (SUCCEEDED(grabber->GetConnectedMediaType(&connected))) {
        if (connected.pbFormat && connected.cbFormat >= 18) std::copy_n(connected.pbFormat, 18, reinterpret_cast<BYTE*>(&format));
        CoTaskMemFree(connected.pbFormat);
        if (connected.pUnk) connected.pUnk->Release();
    }
    duration = 0;
    CComQIPtr<IMediaSeeking> seeking(graph.p);
    LONGLONG units = 0;
    if (seeking && SUCCEEDED(seeking->GetDuration(&units))) duration = units / UNITS_PER_SECOND;
    return true;
}

ListItemPtr ReadDshowFile(const CString& path)
{
    try {
        WAVEFORMATEX format = {};
        double duration = 0;
        if (!ReadDshowFormat(path, format, duration)) return nullptr;
        CHandleOwner file(OpenForReading(path));
        if (!file.IsValid()) return nullptr;
        ListItemPtr item = NewFileItem(path, FileSize(file.Get()), LastWriteTime(file.Get()), duration);
        SetFormat(*item, format.nChannels, static_cast<int>(format.nSamplesPerSec), format.wBitsPerSample);
        return item;
    } catch (...) {
        return nullptr;
    }
}

// A stream format read from its own header, and what the header leaves to
// a DirectShow graph.
struct CStreamFormat {
    bool (*read)(const wchar_t* path, CStreamHeader& header);
    // The sample size shown when the header stores none: what its decoders give.
    unsigned decodedBits;
    // A header without a total leaves the duration to the graph.
    bool lengthFromGraph;
};

const CStreamFormat FLAC_FORMAT = {ReadFlacStreamInfo, 0, true};
// Vorbis stores no sample size; its decoders give 16-bit samples, as a
// DirectShow graph reports them.
const CStreamFormat VORBIS_FORMAT = {ReadVorbisIdentification, 16, false};

// FLAC and Ogg Vorbis from their own headers: under Wine the DirectShow graph
// reports 24-bit FLAC as 16-bit and costs about 100 ms a file. Empty with
// recognised false when the file is not of the format.
ListItemPtr ReadStreamHeaderFile(const CString& path, const CStreamFormat& format, bool& recognised)
{
    recognised = true;
    try {
        CStreamHeader header;
        if (!format.read(path, header)) {
            recognised = false;
            return nullptr;
        }
        CHandleOwner file(OpenForReading(path));
        if (!file.IsValid()) return nullptr;
        double duration = 0;
        if (header.totalFrames) {
            duration = double(header.totalFrames) / header.sampleRate;
        } else if (format.lengthFromGraph) {
            WAVEFORMATEX decoded = {};
            ReadDshowFormat(path, decoded, duration);
        }
        ListItemPtr item = NewFileItem(path, FileSize(file.Get()), LastWriteTime(file.Get()), duration);
        const unsigned bits = header.bitsPerSample ? header.bitsPerSample : format.decodedBits;
        SetFormat(*item, static_cast<int>(header.channels), static_cast<int>(header.sampleRate),
                  static_cast<int>(bits));
        return item;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

ListItemPtr CreateListItemFromFile(const zel::CPath& path, const IExtensionFilter& filter)
{
    if (!filter.IsSupportedFile(path)) return nullptr;
    CString ext = zel::LowerCase(zel::ExtractFileExt(path));
    ListItemPtr item;
    bool recognised = true;
    if (ext == L".wav" || ext == L".aif" || ext == L".aiff")
        item = ReadChunkFile(path);
    else if (ext == L".mp3")
        item = ReadMp3File(path);
    else if (ext == L".flac")
        item = ReadStreamHeaderFile(path, FLAC_FORMAT, recognised);
    else if (ext == L".ogg")
        item = ReadStreamHeaderFile(path, VORBIS_FORMAT, recognised);
    else
        recognised = false;
    // Other formats, and another codec in an Ogg file, are DirectShow's.
    if (!recognised) item = ReadDshowFile(path);
    if (!item) {
        item = std::make_shared<CListItem>();
        item->SetPath(path);
    }
    item->SetLastUpdate(zel::NowText());
    return item;
}

bool IsStoreSoundId(const CString& text)
{
    return text.GetLength() == 10 &&
           std::all_of(text.str().begin(), text.str().end(), [](wchar_t ch) { return std::iswalnum(ch) != 0; });
}

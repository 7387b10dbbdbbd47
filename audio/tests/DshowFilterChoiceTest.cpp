/*
 * Tests CDshowFilterChoice on real DirectShow graphs that join a FLAC fixture's source filter to a
 * sample grabber accepting only PCM audio. GraphRig builds one such graph per use. It hands the
 * source's output pin and the grabber's input pin to the choice's Connect. Afterwards it reports
 * which filter class sits on the source's connected output and whether a class is in the graph.
 * The test first lets the choice learn a filter, then plants a remembered filter, usable or not,
 * and expects every reconnect to end on the learned one.
 */
#include "ComInitializer.h"
#include "ComPtr.h"
#include "DshowFilterChoice.h"
#include "DshowPin.h"
#include "SoundFixtures.h"

#include <gtest/gtest.h>

namespace {

// A graph with the file's source and a sample grabber that takes PCM only.
struct GraphRig {
    CComPtr<IGraphBuilder> graph;
    CComPtr<IBaseFilter> source;
    CComPtr<IBaseFilter> grabber;

    explicit GraphRig(const CString& path)
    {
        EXPECT_HRESULT_SUCCEEDED(graph.CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER));
        EXPECT_HRESULT_SUCCEEDED(graph->AddSourceFilter(path, nullptr, &source));
        EXPECT_HRESULT_SUCCEEDED(grabber.CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER));
        EXPECT_HRESULT_SUCCEEDED(graph->AddFilter(grabber, nullptr));
        CComQIPtr<ISampleGrabber> sampleGrabber(grabber.p);
        AM_MEDIA_TYPE type = {};
        type.majortype = MEDIATYPE_Audio;
        type.subtype = MEDIASUBTYPE_PCM;
        type.formattype = FORMAT_WaveFormatEx;
        EXPECT_HRESULT_SUCCEEDED(sampleGrabber->SetMediaType(&type));
    }

    HRESULT Connect(CDshowFilterChoice& choice, const CString& path)
    {
        return choice.Connect(graph, GetPin(source, PINDIR_OUTPUT), GetPin(grabber, PINDIR_INPUT), path);
    }

    // The class of the filter right behind the source.
    CLSID BehindSource()
    {
        CLSID filter = GUID_NULL;
        CComPtr<IPin> peer;
        PIN_INFO info = {};
        CComPtr<IEnumPins> pins;
        CComPtr<IPin> pin;
        if (FAILED(source->EnumPins(&pins))) return filter;
        while (pins->Next(1, &pin, nullptr) == S_OK && FAILED(pin->ConnectedTo(&peer))) pin.Release();
        if (peer && SUCCEEDED(peer->QueryPinInfo(&info)) && info.pFilter) {
            info.pFilter->GetClassID(&filter);
            // QueryPinInfo adds a reference to the owning filter, which must be given back here.
            info.pFilter->Release();
        }
        return filter;
    }

    bool Holds(const CLSID& filter)
    {
        CComPtr<IEnumFilters> filters;
        CComPtr<IBaseFilter> each;
        if (FAILED(graph->EnumFilters(&filters))) return false;
        while (filters->Next(1, &each, nullptr) == S_OK) {
            CLSID clsid;
            if (SUCCEEDED(each->GetClassID(&clsid)) && clsid == filter) return true;
            // Emptied so the next Next may fill the pointer again.
            each.Release();
        }
        return false;
    }
};

} // namespace

TEST(DshowFilterChoiceTest, RemembersTheFilterBehindTheSourceAndGetsOverOneThatRefusesTheFile)
{
    REQUIRE_SOUND_FIXTURES();
    CComInitializer com;
    CString flac = SoundFixture(L"f.flac");
    CDshowFilterChoice choice;
    // Declared outside the first rig's scope so the learned class outlives that graph.
    CLSID learned = GUID_NULL;
    {
        GraphRig rig(flac);
        ASSERT_HRESULT_SUCCEEDED(rig.Connect(choice, flac));
        // Another name with the same extension in upper case finds the entry, while an .ogg name
        // does not.
        ASSERT_TRUE(choice.Find(SoundFixture(L"Q4.FLAC"), learned));
        EXPECT_EQ(rig.BehindSource(), learned);
        CLSID none;
        EXPECT_FALSE(choice.Find(SoundFixture(L"o.ogg"), none));
    }
    // Remembered: the filter it remembered; a renderer, which takes no
    // file stream: intelligent connect, with the renderer gone from the graph.
    struct Case { CLSID remembered; } cases[] = {{learned}, {CLSID_NullRenderer}};
    for (const Case& c : cases) {
        choice.Remember(flac, c.remembered);
        GraphRig rig(flac);
        ASSERT_HRESULT_SUCCEEDED(rig.Connect(choice, flac));
        EXPECT_EQ(learned, rig.BehindSource());
        EXPECT_FALSE(rig.Holds(CLSID_NullRenderer));
        CLSID now;
        ASSERT_TRUE(choice.Find(flac, now));
        EXPECT_EQ(learned, now);
    }
}

#include "PlaySourcePreparer.h"

#include "Bounded.h"

#include <gtest/gtest.h>

namespace {

// A file on a lost network drive: opening it, or destroying its source (a
// decoder that waits for a hung graph), returns only when the gate opens.
struct Gate {
    CHandleOwner entered{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    CHandleOwner open{CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    void Block()
    {
        SetEvent(entered.Get());
        WaitForSingleObject(open.Get(), INFINITE);
    }
};

class SilentSource : public IPlaySource {
public:
    explicit SilentSource(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    ~SilentSource() override
    {
        if (gate_) gate_->Block();
    }
    DWORD GetSampleRate() const override { return 44100; }
    double GetPosition() const override { return 0.0; }
    void Seek(double& seconds) override { seconds = 0.0; }
    DWORD Read(DWORD, float* const[2], bool* starved) override
    {
        if (starved) *starved = false;
        return 0;
    }

private:
    std::shared_ptr<Gate> gate_;
};

} // namespace

TEST(PlaySourcePreparerTest, AnOpenOrADestructionThatNeverReturnsDoesNotHoldTheEnd)
{
    struct Case { const char* name; bool openBlocks; } cases[] = {{"open", true}, {"destruction", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gate = std::make_shared<Gate>();
        const bool openBlocks = c.openBlocks;
        auto preparer = std::make_shared<CSourcePreparer>([gate, openBlocks](const CString&) {
            if (openBlocks) gate->Block();
            return std::make_shared<SilentSource>(openBlocks ? nullptr : gate);
        });
        auto item = std::make_shared<CPlayItem>(1, L"\\\\lost\\share\\loop.flac", 0.0);
        preparer->Want({{item, 0.0}});
        // The open is under way; or the source that blocks its destruction
        // is prepared and left to the end.
        if (openBlocks)
            ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(gate->entered.Get(), 5000));
        else
            ASSERT_TRUE(preparer->WaitUntilIdle(5000));
        EXPECT_TRUE(RunsWithin(1000, [owner = std::move(preparer)]() mutable { owner.reset(); }));
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(gate->entered.Get(), 1000));
        SetEvent(gate->open.Get());
    }
}

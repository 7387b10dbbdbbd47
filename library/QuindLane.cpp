/*
 * Builds the store's branch of the folder tree. The constructor makes the root, named after the
 * server's label, then adds one link node per PAGES row, so the root's children follow the table
 * order. Each link gets its server address and icon from that row. UpdateNames later renames the
 * links from text table 1. SetBannerUrl appends a hidden child after the six links on its first
 * call.
 */
#include "QuindLane.h"

#include "TextTable.h"

namespace {

struct StorePage {
    const wchar_t* path;
    int imageIndex;
    int nameId;  // text (1, nameId)
};

const StorePage PAGES[CQuindLane::LINK_COUNT] = {
    {L"/ql/do/search/fx", 12, 1},
    {L"/ql/do/search/bgm", 13, 2},
    {L"/sampling/product/sample", 14, 9},
    {L"/sampling/special", 15, 10},
    {L"/sampling/product/ranking", 16, 11},
    {L"/sampling/product/recommend", 17, 12},
};

// Skin-table icon of the hidden banner link.
constexpr int BANNER_IMAGE = 0;
constexpr int BANNER_MASK = 1;

} // namespace

CQuindLane::CQuindLane(const CStoreServer& server) : root_(std::make_shared<CQuindLaneRootNode>())
{
    // The label is read once here; a later change of the server's label does not rename the root.
    root_->SetName(server.GetLabel());
    for (auto& link : links_) {
        link = std::make_shared<CQuindLaneLinkNode>();
        root_->AddChild(link);
    }
    for (int i = 0; i < LINK_COUNT; ++i) {
        links_[i]->SetUrl(server.GetUrl(PAGES[i].path));
        links_[i]->imageIndex = PAGES[i].imageIndex;
    }
}

void CQuindLane::UpdateNames()
{
    for (int i = 0; i < LINK_COUNT; ++i) links_[i]->SetName(texts[1][PAGES[i].nameId]);
}

void CQuindLane::SetBannerUrl(const CString& url)
{
    // Created only once, so later calls just move the same node to a new address and the root
    // never gains a second banner child.
    if (!bannerLink_) {
        bannerLink_ = std::make_shared<CQuindLaneLinkNode>();
        bannerLink_->visible = false;
        bannerLink_->imageIndex = BANNER_IMAGE;
        bannerLink_->maskIndex = BANNER_MASK;
        root_->AddChild(bannerLink_);
    }
    bannerLink_->SetUrl(url);
}

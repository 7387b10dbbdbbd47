// CQuindLane: the store's nodes of the folder tree, a root with six page links
// and the hidden link that follows the banner currently shown.
#pragma once

#include "QuindLaneNodes.h"
#include "StoreServer.h"

#include <array>
#include <memory>

class CQuindLane {
public:
    static constexpr int LINK_COUNT = 6;

    explicit CQuindLane(const CStoreServer& server = CStoreServer());

    // Names the six links from the text table in its current language.
    void UpdateNames();
    // Points the banner link at url, creating the hidden node on first use.
    void SetBannerUrl(const CString& url);

    std::shared_ptr<CQuindLaneRootNode> GetRoot() const { return root_; }
    // The page links in child order, index 0..LINK_COUNT-1.
    std::shared_ptr<CQuindLaneLinkNode> GetLink(int index) const { return links_.at(static_cast<size_t>(index)); }
    // Empty until SetBannerUrl first runs.
    std::shared_ptr<CQuindLaneLinkNode> GetBannerLink() const { return bannerLink_; }

private:
    std::shared_ptr<CQuindLaneRootNode> root_;
    std::array<std::shared_ptr<CQuindLaneLinkNode>, LINK_COUNT> links_;
    std::shared_ptr<CQuindLaneLinkNode> bannerLink_;
};

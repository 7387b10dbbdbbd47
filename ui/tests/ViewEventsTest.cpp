/*
 * Checks that each listed callback setter keeps exactly one copy of the last callback it is given
 * and releases the one it replaces. Every view is built with fake services and no window. A
 * Holder's shared token counts the live copies: one for the test's own Holder, plus one for each
 * copy a view keeps. Setting an empty Holder at the end of each row also shows that the second
 * callback is released.
 */
#include "BannerView.h"
#include "BookmarkBar.h"
#include "BottomView.h"
#include "FakeViewServices.h"
#include "ListHeaderView.h"
#include "ListView.h"
#include "ToolButton.h"
#include "TopView.h"
#include "TreeHeaderView.h"
#include "TreeView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A callback of any signature that keeps a token alive while it is held.
struct Holder {
    // Every copy of a Holder shares this token, so its use_count tells how many copies exist.
    std::shared_ptr<int> token;
    // Takes any arguments and does nothing, so one Holder converts to every setter's callback
    // type.
    template <class... Args>
    void operator()(Args&&...) const
    {
    }
};

// Every view the core binds, constructed as the core does before any window exists.
struct Views {
    // Declared first, so it is built before the views that are constructed from it and destroyed
    // after them.
    FakeViewServices services;
    CToolButton button;
    CTopView top{services};
    CBottomView bottom{services};
    CTreeView tree{services};
    CTreeHeaderView treeHeader{services};
    CListView list{services};
    CListHeaderView listHeader{services};
    CBookmarkBar bookmarkBar{services};
    CBannerView banner;
};

// Each setter holds only the callback given last: the one it replaces is
// destroyed at that moment.
TEST(ViewEventsTest, ASetterDestroysTheCallbackItReplaces)
{
    const struct {
        const char* name;
        std::function<void(Views&, const Holder&)> set;
    } setters[] = {
        {"CToolButton::SetOnClick", [](Views& v, const Holder& h) { v.button.SetOnClick(h); }},
        {"CTopView::SetOnTabClick", [](Views& v, const Holder& h) { v.top.SetOnTabClick(h); }},
        {"CTopView::SetOnSearch", [](Views& v, const Holder& h) { v.top.SetOnSearch(h); }},
        {"CTopView::SetOnToggleLayout", [](Views& v, const Holder& h) { v.top.SetOnToggleLayout(h); }},
        {"CTopView::SetOnContextMenu", [](Views& v, const Holder& h) { v.top.SetOnContextMenu(h); }},
        {"CBottomView::SetOnContextMenu", [](Views& v, const Holder& h) { v.bottom.SetOnContextMenu(h); }},
        {"CTreeView::SetOnSelChanged", [](Views& v, const Holder& h) { v.tree.SetOnSelChanged(h); }},
        {"CTreeView::SetOnBeginRename", [](Views& v, const Holder& h) { v.tree.SetOnBeginRename(h); }},
        {"CTreeView::SetOnEndRename", [](Views& v, const Holder& h) { v.tree.SetOnEndRename(h); }},
        {"CTreeView::SetOnRename", [](Views& v, const Holder& h) { v.tree.SetOnRename(h); }},
        {"CTreeView::SetOnQueryItemCount", [](Views& v, const Holder& h) { v.tree.SetOnQueryItemCount(h); }},
        {"CTreeView::SetOnQueryCanDrag", [](Views& v, const Holder& h) { v.tree.SetOnQueryCanDrag(h); }},
        {"CTreeView::SetOnDragOver", [](Views& v, const Holder& h) { v.tree.SetOnDragOver(h); }},
        {"CTreeView::SetOnDrop", [](Views& v, const Holder& h) { v.tree.SetOnDrop(h); }},
        {"CTreeView::SetOnDragCancel", [](Views& v, const Holder& h) { v.tree.SetOnDragCancel(h); }},
        {"CTreeView::SetOnContextMenu", [](Views& v, const Holder& h) { v.tree.SetOnContextMenu(h); }},
        {"CTreeHeaderView::SetOnClose", [](Views& v, const Holder& h) { v.treeHeader.SetOnClose(h); }},
        {"CListView::SetOnItemDblClick", [](Views& v, const Holder& h) { v.list.SetOnItemDblClick(h); }},
        {"CListView::SetOnSelChanged", [](Views& v, const Holder& h) { v.list.SetOnSelChanged(h); }},
        {"CListView::SetOnEdit", [](Views& v, const Holder& h) { v.list.SetOnEdit(h); }},
        {"CListHeaderView::SetOnColumnClick", [](Views& v, const Holder& h) { v.listHeader.SetOnColumnClick(h); }},
        {"CBookmarkBar::SetOnItemClick", [](Views& v, const Holder& h) { v.bookmarkBar.SetOnItemClick(h); }},
        {"CBookmarkBar::SetOnItemMove", [](Views& v, const Holder& h) { v.bookmarkBar.SetOnItemMove(h); }},
        {"CBookmarkBar::SetOnContextMenu", [](Views& v, const Holder& h) { v.bookmarkBar.SetOnContextMenu(h); }},
        {"CBannerView::SetOnClick", [](Views& v, const Holder& h) { v.banner.SetOnClick(h); }},
        {"CBannerView::SetOnBannerChanged", [](Views& v, const Holder& h) { v.banner.SetOnBannerChanged(h); }},
        {"CBannerView::SetOnBannersLoaded", [](Views& v, const Holder& h) { v.banner.SetOnBannersLoaded(h); }},
        {"CBannerView::SetOnClose", [](Views& v, const Holder& h) { v.banner.SetOnClose(h); }},
    };
    // One set of views serves every row, and each setter goes through the same three steps: set,
    // replace and clear.
    Views views;
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        Holder first{std::make_shared<int>(1)};
        Holder second{std::make_shared<int>(2)};
        setter.set(views, first);
        // Two owners: the local Holder and the single copy the view stored.
        EXPECT_EQ(2, first.token.use_count());
        setter.set(views, second);
        EXPECT_EQ(1, first.token.use_count()) << "the first callback is gone";
        EXPECT_EQ(2, second.token.use_count());
        // An empty Holder replaces the second callback, so its token drops back to the local copy
        // alone.
        setter.set(views, Holder{});
        EXPECT_EQ(1, second.token.use_count());
    }
}

} // namespace

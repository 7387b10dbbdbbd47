// The store's side of the editor: the advert banner at the foot of the tree,
// its events, and the hidden html view whose browser shows the store's pages
// in place of the list.
#include "Editor.h"

#include "Application.h"
#include "ComBSTR.h"
#include "ComVariant.h"
#include "QuindLane.h"

bool CEditor::IsStoreNode(const TreeNodePtr& node) const
{
    if (!node) return false;
    return node == m_application.GetQuindLane()->GetRoot() ||
           std::dynamic_pointer_cast<CQuindLaneLinkNode>(node) != nullptr;
}

void CEditor::BindBannerEvents()
{
    m_bannerView->SetOnClick([this] { OnBannerClick(); });
    m_bannerView->SetOnBannersLoaded([this] { OnBannersLoaded(); });
    m_bannerView->SetOnBannerChanged([this] { OnBannerChanged(); });
    m_bannerView->SetOnClose([this] { OnBannerClose(); });
}

void CEditor::OnBannersLoaded()
{
    // Pictures that arrive while a store node is shown appear at once, not
    // only at the next selection.
    if (m_bannerView->GetPictureCount() > 0 && IsStoreNode(m_treeView->GetSelectedNode())) {
        m_paneBits |= PANE_BANNER;
        Layout();
    }
    const CString link = m_bannerView->GetCurrentLink();
    if (link.IsEmpty()) return;
    std::shared_ptr<CQuindLane> store = m_application.GetQuindLane();
    if (std::shared_ptr<CQuindLaneLinkNode> node = store->GetBannerLink())
        node->SetUrl(link);
    else
        store->SetBannerUrl(link);
}

void CEditor::OnBannerChanged()
{
    const CString link = m_bannerView->GetCurrentLink();
    std::shared_ptr<CQuindLaneLinkNode> node = m_application.GetQuindLane()->GetBannerLink();
    if (!link.IsEmpty() && node) node->SetUrl(link);
}

void CEditor::OnBannerClick()
{
    // Selecting the node brings up the store tab, and the tree's selection
    // opens the page.
    if (std::shared_ptr<CQuindLaneLinkNode> node = m_application.GetQuindLane()->GetBannerLink())
        m_application.SelectNode(node);
}

void CEditor::OnBannerClose()
{
    // Until the next start.
    m_bannerShown = false;
    Layout();
}

bool CEditor::CreateHtmlView(HWND base)
{
    m_htmlView = std::make_shared<CHtmlView>();
    if (!m_htmlView->Create(base, ATL::CWindow::rcDefault, m_browserControl)) return false;
    m_webBrowser.Release();
    m_webBrowser = m_htmlView->GetWebBrowser();
    if (!m_webBrowser) return false;
    m_openPage = [this](const CString& url) {
        CComVariant none;
        m_webBrowser->Navigate(CComBSTR(url), &none, &none, &none, &none);
    };
    return true;
}

void CEditor::DestroyHtmlView()
{
    m_openPage = nullptr;
    if (m_htmlView) {
        if (m_htmlView->IsWindow()) m_htmlView->DestroyWindow();
        m_htmlView.reset();
    }
    m_webBrowser.Release();
}

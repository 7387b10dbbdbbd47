// Making a new folder on disk inside a content folder, named "New folder"
// or a numbered form of it, with its name opened for editing.
#include "Application.h"

#include "ContentTreeDocument.h"
#include "DateTime.h"
#include "Editor.h"
#include "NodeCollectors.h"
#include "NumberedNames.h"
#include "Path.h"
#include "Text.h"
#include "TextTable.h"
#include "TreeView.h"

#include <shlwapi.h>

void CApplication::CreateFolder(const ContentNodePtr& parent)
{
    RunContentCommand([&] {
        const CString path = parent->GetPath();
        if (!::PathIsDirectoryW(path))
            throw zel::CException(
                zel::FormatString(texts[99][41], zel::ExtractFileName(zel::RemovePathDelimiter(path))));
        const CString name = CreateNumberedFolder(path, texts[1][0]);
        const CString folder = zel::Combine(path, name);

        // A node wherever the tree shows the parent folder.
        std::vector<ContentNodePtr> added;
        for (const auto& top : CollectContentTopNodes(GetContentRoot())) {
            const ContentNodePtr shown = FindContentNode(path, top);
            if (!shown) continue;
            auto node = std::make_shared<CContentNode>();
            node->SetPath(folder);
            node->SetName(name);
            node->SetTime(zel::NowText());
            shown->AddChild(node);
            added.push_back(node);
        }
        zel::CError errors;
        if (!SaveContentTree(errors, *GetDataBase(), GetContentRoot(), 1)) {
            // What the library does not record is not left behind.
            for (const ContentNodePtr& node : added) node->RemoveFromParent();
            ::RemoveDirectoryW(folder);
            throw errors;
        }
        if (const ContentNodePtr node = FindContentNode(folder, parent)) {
            SelectNode(node);
            GetEditor()->GetTreeView()->BeginRename(node);
        }
        InvalidateTree();
    });
}

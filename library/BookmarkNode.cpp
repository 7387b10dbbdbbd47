/*
 * Bookmark folders show the folder icon, open or closed as IsOpen reports.
 */
#include "BookmarkNode.h"

#include "FolderIcon.h"

int CBookmarkNode::GetImageIndex() const { return FolderIcon::Image(FolderIcon::FOLDER, IsOpen()); }
int CBookmarkNode::GetMaskImageIndex() const { return FolderIcon::Mask(FolderIcon::FOLDER, IsOpen()); }

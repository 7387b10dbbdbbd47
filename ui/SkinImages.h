// The skin table: every picture the owner-drawn views paint, reached by a
// small index (0..181). The images are bitmap resources of the executable,
// loaded all at once on the first request and kept until the process ends.
#pragma once

#include "Image.h"

#include <memory>
#include <vector>

constexpr unsigned int SKIN_IMAGE_COUNT = 182;

// Entry i is the bitmap resource id of skin image i.
extern const unsigned short SkinImageIds[SKIN_IMAGE_COUNT];

using SkinImagePtr = std::shared_ptr<zel::CImage>;

// The image at the index, or empty from 182 on (so -1, the no-image value,
// gives empty). A resource that failed to load gives an image of size 0.
SkinImagePtr GetSkinImage(unsigned int index);

// The 182 images in index order, loaded from the executable's resources.
std::vector<SkinImagePtr> LoadSkinImages();

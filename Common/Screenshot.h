// A picture of the whole display, for the scripted runs of the Mac programs.
#pragma once

#include <string>

namespace zel {

// Saves the display's root window as an image at path (ImageMagick's import);
// true when the picture was written.
bool SaveScreenshot(const std::string& path);

} // namespace zel

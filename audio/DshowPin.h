// Finding the free pins of a DirectShow filter.
#pragma once

#include "ComPtr.h"

#include <dshow.h>

// The first pin of the given direction that is not connected; empty when none.
CComPtr<IPin> GetPin(IBaseFilter* filter, PIN_DIRECTION direction);

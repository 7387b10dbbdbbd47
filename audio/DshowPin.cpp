/*
 * Walks a filter's pins in enumeration order and returns the first one with the requested
 * direction that has no connection.
 */
#include "DshowPin.h"

CComPtr<IPin> GetPin(IBaseFilter* filter, PIN_DIRECTION direction)
{
    CComPtr<IEnumPins> pins;
    if (!filter || FAILED(filter->EnumPins(&pins))) return CComPtr<IPin>();
    CComPtr<IPin> pin;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION pinDirection;
        CComPtr<IPin> connected;
        // ConnectedTo fails on a pin with no peer, so a failure here marks the pin as free.
        if (SUCCEEDED(pin->QueryDirection(&pinDirection)) && pinDirection == direction &&
            FAILED(pin->ConnectedTo(&connected))) {
            return pin;
        }
    }
    return CComPtr<IPin>();
}

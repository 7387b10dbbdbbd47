// COM initialised on the calling thread for the lifetime of the object, as
// the program's threads do before they touch COM.
#pragma once

#include <objbase.h>

#include <stdexcept>

class ComApartment {
public:
    ComApartment()
    {
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) throw std::runtime_error("CoInitializeEx failed");
    }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

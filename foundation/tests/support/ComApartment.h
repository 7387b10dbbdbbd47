// COM initialised on the calling thread for the lifetime of the object, as
// the program's threads do before they touch COM.
#pragma once

#include <objbase.h>
#include <ole2.h>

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

// OLE (COM in a single-threaded apartment, plus drag and drop, the
// clipboard and in-place activation) on the calling thread for the lifetime
// of the object, as the user-interface thread has it.
class OleApartment {
public:
    OleApartment()
    {
        if (FAILED(::OleInitialize(nullptr))) throw std::runtime_error("OleInitialize failed");
    }
    ~OleApartment() { ::OleUninitialize(); }
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;
};

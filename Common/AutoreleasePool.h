// Owns one Foundation autorelease pool for a scope: threads and long steps
// that create autoreleased objects outside the event loop hold one.
#pragma once

namespace zel {

class CAutoreleasePool {
public:
    CAutoreleasePool();
    ~CAutoreleasePool();
    CAutoreleasePool(const CAutoreleasePool&) = delete;
    CAutoreleasePool& operator=(const CAutoreleasePool&) = delete;

private:
    void* pool_;
};

} // namespace zel

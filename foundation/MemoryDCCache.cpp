/*
 * Lends out memory DCs: a take empties the first filled slot or creates a DC; a return fills the
 * first empty slot, else deletes it.
 */
#include "MemoryDCCache.h"

#include <atomic>

namespace zel {

namespace {
std::atomic<HDC> slots[4];
}

HDC TakeMemoryDC()
{
    for (std::atomic<HDC>& slot : slots) {
        if (HDC dc = slot.exchange(nullptr)) return dc;
    }
    return ::CreateCompatibleDC(nullptr);
}

void ReturnMemoryDC(HDC dc)
{
    for (std::atomic<HDC>& slot : slots) {
        HDC empty = nullptr;
        if (slot.compare_exchange_strong(empty, dc)) return;
    }
    ::DeleteDC(dc);
}

} // namespace zel

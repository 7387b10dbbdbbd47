// How every view publishes its events: a member On<Event> holding the
// receiver's callback (no result; values come back through reference
// arguments) and a setter Set<Event> that swaps a new callback in. Raising an
// event whose callback is empty does nothing.
#pragma once

#include <functional>
#include <utility>

// Declares the member `name` of the signature and its setter Set##name.
#define KORVID_VIEW_EVENT(name, signature)                                                                   \
public:                                                                                                      \
    void Set##name(std::function<signature> callback)                                                        \
    {                                                                                                        \
        /* the old callback dies with the argument, after the swap */                                        \
        name.swap(callback);                                                                                 \
    }                                                                                                        \
    std::function<signature> name;

// Calls the callback when one is set.
template <class Callback, class... Args>
void RaiseEvent(const Callback& callback, Args&&... args)
{
    if (callback) callback(std::forward<Args>(args)...);
}

#import <Foundation/Foundation.h>

#include "AutoreleasePool.h"

namespace zel {

CAutoreleasePool::CAutoreleasePool() : pool_([[NSAutoreleasePool alloc] init]) {}

CAutoreleasePool::~CAutoreleasePool()
{
    [static_cast<NSAutoreleasePool*>(pool_) drain];
}

} // namespace zel

#include "support/freed_memory_scribble.h"

#include <cstdlib>  // defines __GLIBC__ under glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace testing_support {

FreedMemoryScribble::FreedMemoryScribble() {
#ifdef __GLIBC__
    ::mallopt(M_PERTURB, 0xa5);
#endif
}

FreedMemoryScribble::~FreedMemoryScribble() {
#ifdef __GLIBC__
    ::mallopt(M_PERTURB, 0);
#endif
}

}  // namespace testing_support

#include "framework/platform/heap_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace framework {

void tuneHeap() {
#if defined(__GLIBC__)
    ::mallopt(M_MXFAST, 0);
#endif
}

}  // namespace framework

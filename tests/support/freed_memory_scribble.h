#pragma once

namespace testing_support {

// While it lives, memory this process frees is overwritten at once (glibc's M_PERTURB), so code
// that still reads an object after its deletion, inside a library no sanitizer watches, crashes
// instead of reading stale bytes that usually still look right. Where the allocator has no such
// setting (other C libraries, AddressSanitizer's allocator) it does nothing.
class FreedMemoryScribble {
public:
    FreedMemoryScribble();
    ~FreedMemoryScribble();
    FreedMemoryScribble(const FreedMemoryScribble&) = delete;
    FreedMemoryScribble& operator=(const FreedMemoryScribble&) = delete;
};

}  // namespace testing_support

#pragma once

#include <malloc.h>

#include <cstdio>

namespace bench_support {

// The process's memory as Linux reports it in /proc/self, for the benchmarks' memory counters.
// Each reader gives 0 where /proc is missing. Any thread.

namespace process_memory_detail {

// The value of one "Name:   <n> kB" line of /proc/self/status.
inline long statusKiB(const char* format) {
    long kib = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, format, &kib) == 1) break;
        }
        std::fclose(status);
    }
    return kib;
}

}  // namespace process_memory_detail

// The resident size now (VmRSS), in KiB.
inline long residentKiB() { return process_memory_detail::statusKiB("VmRSS: %ld"); }

// The peak resident size (VmHWM, as getrusage's ru_maxrss) since the start or the last
// resetPeakResident, in KiB.
inline long peakResidentKiB() { return process_memory_detail::statusKiB("VmHWM: %ld"); }

// Hands the heap's freed memory back to the system.
inline void trimHeap() { malloc_trim(0); }

// Trims the heap, then starts the kernel's high-water mark over at the resident size, so the
// next peak is that of what runs after it.
inline void resetPeakResident() {
    trimHeap();
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

}  // namespace bench_support

#pragma once

namespace framework {

// Turns off the C library allocator's fast bins, so a freed small block joins its free
// neighbours at once. With them, the blocks freed beyond the per-thread cache wait in lists
// until a later sweep merges them all, which re-reads a large tree's memory (a parsed JSON text
// of 100,000 nodes is millions of blocks) long after it left the cache: freeing such a tree then
// cost twice what it does without, and grew faster than its size. Call once at start,
// before other threads. Does nothing where the C library is not glibc.
void tuneHeap();

}  // namespace framework

#pragma once

namespace tavro {

// Gives the pages of heap memory that is free again back to the system (with glibc, which
// otherwise keeps freed pages below the top of the heap, and freed space at the top while it is
// under a threshold that grows with the largest block freed); nothing with other C libraries.
// The next allocations there fault their pages in anew, so this belongs after work that frees
// much at once, not in a frame's loop.
void ReturnFreedHeap();

}  // namespace tavro

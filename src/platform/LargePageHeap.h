#pragma once

#include <cstddef>

namespace platform {

// Lets the heap grow in memory the system may map in large pages, for programs that hold large
// models (a 200,000-entry dictionary is a few hundred thousand small blocks). Touching fresh memory
// one small page at a time cost more than reading the dictionary itself: under a virtual machine
// opening one took three to four times the processor time it takes with large pages.
//
// Called before a large model is read (not at start-up: a small heap in large pages only costs
// memory). The next `reserve` bytes of heap are set aside as address space (pages are still only
// given as they are touched) and marked for large pages; freed memory is handed back to the
// system only once that much lies free at the top of the heap. Later calls do nothing. Where the
// C library or the sanitizers keep their own heap, or the system has large pages switched off, it
// does nothing. True when the hint was given.
bool PreferLargePagesForHeap(std::size_t reserve = std::size_t(512) << 20);

// Has the system make the whole pages inside `bytes` bytes from `block` at once, written to, rather
// than one fault at a time as they are first touched (under a virtual machine a fault costs more
// than making its page). For memory about to be filled whole, in small pages. Only a request:
// false when the system refused it (kernels before 5.14, or no memory now), and the pages then
// come as they are touched.
bool MakePagesNow(void *block, std::size_t bytes);

} // namespace platform

#pragma once
// Buffers of megabytes that are written right after they are made: where
// the system backs memory with huge pages on request (Linux's transparent
// huge pages in "madvise" mode), asking for them before the first write
// takes one page fault per 2 MB instead of one per 4 KB. At 10 MB that was
// a third of the time a text area took to take a result.

#include <cstddef>

// Asks for huge pages under the whole 2 MB blocks of [Data, Data + Size);
// does nothing where the system has no such request or the buffer is small.
void PreferHugePages(void* Data, std::size_t Size);

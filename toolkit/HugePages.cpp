#include "toolkit/HugePages.h"

#if defined(__linux__)
#include <sys/mman.h>

#include <cstdint>

void PreferHugePages(void* Data, std::size_t Size) {
  constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;
  const auto Start = reinterpret_cast<std::uintptr_t>(Data);
  const std::uintptr_t Begin = (Start + Huge - 1) & ~(Huge - 1);
  const std::uintptr_t End = (Start + Size) & ~(Huge - 1);
  if (End > Begin) {
    // Only advice: where it is refused the pages are small, as before.
    madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_HUGEPAGE);
  }
}
#else
void PreferHugePages(void* /*Data*/, std::size_t /*Size*/) {}
#endif

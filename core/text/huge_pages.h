#pragma once
// A hint for large blocks that are about to be written: back their
// untouched room with huge pages, one fault per 2 MiB instead of one per
// 4 KiB page. Only a hint; nothing depends on it being taken.

#include <sys/mman.h>

#include <cstdint>

namespace chanxref {

// The whole 2 MiB pages within [begin, end).
inline void AdviseHugePages(const void* begin, const void* end) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
  const auto from = (reinterpret_cast<std::uintptr_t>(begin) + kHuge - 1) & ~(kHuge - 1);
  const auto to = reinterpret_cast<std::uintptr_t>(end) & ~(kHuge - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)end;
#endif
}

}  // namespace chanxref

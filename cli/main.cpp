#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/text/huge_pages.h"

namespace {

// Large runs write a few hundred megabytes of records, indexes, tables and
// long property values into memory that is new to the process; in 4 KiB
// pages every first touch is a fault of its own, which costs a virtual
// machine dearly. The heap takes its room in large steps (the pad), and the
// room of the first step is marked for huge pages, so that the kernel backs
// it 2 MiB at a time.
void AdviseHeap() {
  constexpr std::size_t kPad = std::size_t{256} << 20;
  mallopt(M_TOP_PAD, static_cast<int>(kPad));
  // A block larger than the heap's free top makes the heap grow by the pad.
  void* probe = std::malloc(1 << 20);
  if (probe == nullptr) return;
  chanxref::AdviseHugePages(probe, ::sbrk(0));
  std::free(probe);
}

}  // namespace

int main(int argc, char** argv) {
  // Each view frees tables, indexes and output chunks of a few megabytes
  // that the next view asks for again. By default glibc maps such blocks
  // on their own or trims them off the heap when freed, and the kernel
  // then zeroes fresh pages for the next view; kept in the heap they are
  // reused as they are. Fixed values also stop glibc from moving these
  // limits on its own. Blocks over 32 MB (the largest record lists) are
  // still mapped.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  AdviseHeap();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const chanxref::TextOutput text =
      chanxref::LocaleIsUtf8() ? chanxref::TextOutput::Utf8 : chanxref::TextOutput::Windows1252;
  const int status = chanxref::RunCli(args, std::cout, std::cerr, text);
  std::cout.flush();
  return status;
}

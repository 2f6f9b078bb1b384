#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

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
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = chanxref::RunCli(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}

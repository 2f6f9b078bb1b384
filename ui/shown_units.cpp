/*
 * Builds a 256-entry table once, mapping each byte to its shown unit from the core's code page,
 * with control bytes and DEL replaced; both lookups index it.
 */
#include "ui/shown_units.h"

#include <array>

#include "core/text/windows1252.h"

namespace {

std::array<char16_t, 256> MakeTable() {
  const std::array<char32_t, 256>& page = chanxref::Windows1252Table();
  std::array<char16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (byte < 0x20) {
      table[byte] = static_cast<char16_t>(0x2400 + byte);
    } else if (byte == 0x7F) {
      table[byte] = 0x2421;
    } else {
      table[byte] = static_cast<char16_t>(page[byte]);
    }
  }
  return table;
}

// Built at start-up from the core's table, which is a constant.
const std::array<char16_t, 256> kTable = MakeTable();

}  // namespace

// The cast to unsigned char keeps bytes above 0x7F, which are negative where char is signed,
// inside the table.
char16_t ShownUnit(char byte) { return kTable[static_cast<unsigned char>(byte)]; }

void WriteShown(std::string_view bytes, char16_t* out) {
  for (const char byte : bytes) *out++ = kTable[static_cast<unsigned char>(byte)];
}

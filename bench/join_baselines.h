#pragma once
// What each join view would cost written as a plain hash join: the same
// lists, the same lookups (std::unordered_map from key to the first record
// that has it), the same sort and the same output bytes, built into one
// text with no pane in between. The benchmark runs each view against its
// baseline and checks first that both give the same bytes.

#include <string>

namespace bench {

// The SiliconDust listing: programs joined to stations by name.
std::string SiliconDustBaseline();
// The remap suggestions, renaming pass included (it renames in place, as
// the view does).
std::string RemapBaseline();
// The lineup of provider 0, sorted on `sort_column` (-1 to 6).
std::string LineupBaseline(int sort_column);

}  // namespace bench

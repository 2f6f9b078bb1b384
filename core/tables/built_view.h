#pragma once
// What a view's builder is given and what it gives back. The view list
// (core/view_list.h) runs the builders: it refuses for them when a file
// they need is not loaded, names their tables and prints them.

#include <exception>
#include <string>

#include "core/tables/table_model.h"
#include "core/tables/text_pane.h"
#include "core/text/mixed_text.h"

namespace chanxref {

// What a view reads besides the loaded state: the selected provider (the
// lineup, the audit and the fixes).
struct ViewContext {
  int provider_index = -1;  // -1: none selected
  std::string provider_id;
  int data_source_count = 0;  // data sources searched for the unavailable list
  // The user chose the provider (an option, a pick in the list), rather
  // than taking the first: the fixes then take it over the provider of the
  // device that made the loaded scan.
  bool provider_chosen = false;
};

// Clears the pane and prints a table as text.
using TablePrinter = void (*)(const Table&, TextPane&);

// A built view: its table, or the sentence it refuses with.
struct BuiltView {
  MixedText refusal;  // not empty: the view refused; nothing else is set
  Table table;
  // An error that ended the view once its header lines were due (the
  // lineup's conversion error): the table holds no rows, and the error
  // follows the header.
  std::exception_ptr error;
  // How the table prints when not as its view's entry says (the
  // SiliconDust listing without a Zap2It listing); null: as it says.
  TablePrinter print = nullptr;
};

}  // namespace chanxref

#include "ui/window_args.h"

#include <ostream>

#include "core/loading/slot_list.h"

namespace {

std::string Usage() {
  std::string usage = "usage: chanxref [--dir DIR]";
  for (const chanxref::FileSlot& slot : chanxref::FileSlots()) usage += " [" + std::string(slot.option) + " FILE]";
  usage +=
      "\nOpens the window. Start-up loads the default files from DIR (default: the working directory);\n"
      "each load option then loads its file as the slot's browse button would, in the order given.\n";
  return usage;
}

}  // namespace

std::optional<int> ParseWindowArgs(const std::vector<std::string>& args, WindowArgs& parsed, std::ostream& out,
                                   std::ostream& err) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << Usage();
      return 0;
    }
    if (arg == "--version") {
      out << "chanxref " << CHANXREF_VERSION << '\n';
      return 0;
    }
  }
  const auto fail = [&err](const std::string& message) {
    err << "chanxref: " << message << "\nTry 'chanxref --help'.\n";
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::optional<std::string> value;
    if (const auto eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = option.substr(eq + 1);
      option.resize(eq);
    }
    const chanxref::FileSlot* slot = chanxref::FindSlotOption(option);
    if (option != "--dir" && slot == nullptr) {
      return fail(option.rfind('-', 0) == 0 ? "unknown option: " + args[i] : "unexpected argument: " + args[i]);
    }
    if (!value) {
      if (i + 1 >= args.size()) return fail("option " + option + " needs a value");
      value = args[++i];
    }
    if (slot == nullptr) {
      parsed.dir = *value;
    } else {
      parsed.loads.emplace_back(slot->tag, *value);
    }
  }
  return std::nullopt;
}

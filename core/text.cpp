#include "core/text.h"

#include <stdexcept>

namespace chanxref {

std::int64_t Pos(std::string_view pattern, std::string_view text) {
  if (pattern.empty() || text.empty()) return 0;
  const auto at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

std::string_view CopyView(std::string_view text, std::int64_t start, std::int64_t count) {
  if (start < 1) start = 1;
  const auto size = static_cast<std::int64_t>(text.size());
  if (count <= 0 || start > size) return {};
  const auto avail = size - start + 1;
  if (count > avail) count = avail;
  return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

void AppendPadLeft(std::string& out, std::string_view value, std::size_t width) {
  if (value.size() < width) out.append(width - value.size(), ' ');
  out.append(value);
}

void AppendPadRight(std::string& out, std::string_view value, std::size_t width) {
  out.append(value);
  if (value.size() < width) out.append(width - value.size(), ' ');
}

RowFormat::RowFormat(std::string_view format) {
  std::string literal;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      literal.push_back(c);
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%') {
      literal.push_back('%');
      continue;
    }
    Item item;
    if (i < format.size() && format[i] == '-') {
      item.left = true;
      ++i;
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      item.width = item.width * 10 + static_cast<std::size_t>(format[i] - '0');
      ++i;
    }
    if (i >= format.size() || format[i] != 's') {
      throw std::invalid_argument("row format supports only %s items: " + std::string(format));
    }
    item.literal = std::move(literal);
    literal.clear();
    items_.push_back(std::move(item));
  }
  tail_ = std::move(literal);
}

void RowFormat::AppendTo(std::string& out, std::initializer_list<std::string_view> values) const {
  if (values.size() != items_.size()) {
    throw std::invalid_argument("row format: wrong number of values");
  }
  auto value = values.begin();
  for (const Item& item : items_) {
    out.append(item.literal);
    if (item.left) {
      AppendPadRight(out, *value, item.width);
    } else {
      AppendPadLeft(out, *value, item.width);
    }
    ++value;
  }
  out.append(tail_);
}

std::string RowFormat::operator()(std::initializer_list<std::string_view> values) const {
  std::string out;
  AppendTo(out, values);
  return out;
}

std::string WithFullStop(std::string text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text.push_back('.');
  }
  return text;
}

}  // namespace chanxref

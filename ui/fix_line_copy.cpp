#include "ui/fix_line_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

#include "ui/cp1252.h"

namespace {

// An X11 clipboard manager owns the CLIPBOARD_MANAGER selection, and Qt
// hands the clipboard over to it when the program ends.
bool X11ClipboardManagerRuns() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return false;
  constexpr std::string_view kSelection = "CLIPBOARD_MANAGER";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(kSelection.size()), kSelection.data()),
      nullptr);
  if (atom == nullptr) return false;
  const xcb_atom_t selection = atom->atom;
  std::free(atom);
  if (selection == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
  if (owner == nullptr) return false;
  const bool managed = owner->owner != XCB_NONE;
  std::free(owner);
  return managed;
}

}  // namespace

bool HasLineToPaste(const chanxref::Table& table) { return table.fix_line && !table.fix_line->empty(); }

// Wayland compositors keep the clipboard themselves or through the
// desktop's clipboard manager; the offscreen and framebuffer platforms keep
// it in the process.
bool ClipboardOutlivesProgram() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb")) return X11ClipboardManagerRuns();
  return platform.startsWith(QLatin1String("wayland"));
}

// The line is ASCII: Sage's escapes write every other character.
QString CopyLineToPaste(const chanxref::Table& table) {
  QGuiApplication::clipboard()->setText(QString::fromLatin1(*table.fix_line));
  const std::size_t entries = table.fix_line_entries;
  QString sentence = QStringLiteral("Copied the line for provider %1 (%2)")
                         .arg(DecodeBytes(table.provider.value_or("")),
                              entries == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(entries));
  if (!ClipboardOutlivesProgram()) sentence += QStringLiteral("; keep chanxref open until you have pasted it");
  return sentence + QLatin1Char('.');
}

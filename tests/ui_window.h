#pragma once
// What the window tests share: a fixture that starts the window in a fresh
// folder, a watcher that answers the real modal boxes and the file dialog as
// they appear, recording what they showed, and typing into the drop-downs.

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "core/state/state.h"
#include "core/tables/text_pane.h"
#include "tests/test_util.h"
#include "ui/Unit1.h"
#include "ui/cp1252.h"
#include "ui/drop_down.h"
#include "ui/memo_view.h"
#include "ui/status_line.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int button_count = 0;
  bool ok_button = false;
  Qt::TextFormat format = Qt::AutoText;
  bool centred = false;         // on the screen
  bool window_visible = false;  // Form1 at the moment the box appeared
  QString pane;                 // Memo1 at that moment
};

struct SeenDialog {
  QStringList filters;
  QString folder;
  QString offered_name;  // the file-name field as the dialog opened
};

inline void PressDialogButton(QFileDialog& dialog, QDialogButtonBox::StandardButton which) {
  QPushButton* button = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(which);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  button->click();
}

class ModalWatcher {
 public:
  ModalWatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }

  std::vector<SeenBox> boxes;
  std::vector<SeenDialog> dialogs;
  // What to do with the next file dialogs; cancels when empty.
  std::vector<std::function<void(QFileDialog&)>> answers;

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      SeenBox seen;
      seen.title = box->windowTitle();
      seen.text = box->text();
      seen.icon = box->icon();
      seen.button_count = static_cast<int>(box->buttons().size());
      seen.ok_button = box->button(QMessageBox::Ok) != nullptr;
      seen.format = box->textFormat();
      const QPoint centre = box->screen()->availableGeometry().center();
      seen.centred = (box->frameGeometry().center() - centre).manhattanLength() <= 2;
      seen.window_visible = Form1 != nullptr && Form1->isVisible();
      seen.pane = Form1 != nullptr ? Form1->Memo1->Text() : QString();
      boxes.push_back(seen);
      box->button(QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      SeenDialog seen;
      seen.filters = dialog->nameFilters();
      seen.folder = dialog->directory().absolutePath();
      seen.offered_name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
      dialogs.push_back(seen);
      if (answers.empty()) {
        PressDialogButton(*dialog, QDialogButtonBox::Cancel);
      } else {
        const auto answer = answers.front();
        answers.erase(answers.begin());
        answer(*dialog);
      }
    }
  }

  QTimer timer_;
};

// Puts `name` into the dialog's file-name field and presses Open.
inline std::function<void(QFileDialog&)> Choose(const QString& name) {
  return [name](QFileDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    PressDialogButton(dialog, QDialogButtonBox::Open);
  };
}

class WindowTest : public chanxref::test::StateTest {
 protected:
  void SetUp() override {
    chanxref::test::StateTest::SetUp();
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder_.Root().string())));
  }

  void TearDown() override {
    form.reset();
    QDir::setCurrent(previous_);
  }

  // Starts the window in the test's folder and shows it, as the program does.
  TForm1& Open(WindowArgs args = {}) {
    form = std::make_unique<TForm1>(std::move(args));
    form->show();
    return *form;
  }

  // The window on the sample files, as the program starts in examples/.
  TForm1& OpenOnSamples() {
    const QDir samples(QStringLiteral(CHANXREF_EXAMPLES_DIR));
    for (const QString& name : samples.entryList(QDir::Files)) {
      EXPECT_TRUE(QFile::copy(samples.filePath(name), name)) << name.toStdString();
    }
    TForm1& window = Open();
    EXPECT_TRUE(chanxref::Zap2ItLoaded && chanxref::SiliconDustLoaded && chanxref::SageScanLoaded &&
                chanxref::SagePropertiesLoaded);
    return window;
  }

  QString Folder() const { return QDir(QString::fromStdString(folder_.Root().string())).canonicalPath(); }
  QString PathOf(const QString& name) const { return Folder() + QLatin1Char('/') + name; }

  // A file in the test's folder.
  static void Write(const std::string& name, const std::string& bytes) { chanxref::test::WriteFile(name, bytes); }

  // Memo1's lines (a paragraph of the pane may hold several).
  static QStringList PaneLines(const TForm1& window) {
    return window.Memo1->Text().split(QLatin1Char('\n'));
  }

  // What Memo1 should show for a view's lines.
  static QString PaneText(const chanxref::LinesPane& pane) {
    QStringList lines;
    for (const std::string& line : pane.lines) lines << DecodeBytes(line);
    return lines.join(QLatin1Char('\n'));
  }

  ModalWatcher watcher;
  std::unique_ptr<TForm1> form;

 private:
  chanxref::test::TempDir folder_;
  QString previous_;
};

inline QStringList Items(const QComboBox* drop_down) {
  QStringList items;
  for (int i = 0; i < drop_down->count(); ++i) items << drop_down->itemText(i);
  return items;
}

// Replaces the drop-down's text by typing, key by key.
inline void Type(DropDown* drop_down, const QString& text) {
  drop_down->lineEdit()->selectAll();
  QTest::keyClick(drop_down->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(drop_down->lineEdit(), text);
}

// Sample inputs in the formats of the four files.
inline std::string Zap2ItStation(const std::string& number, const std::string& channel, const std::string& name) {
  return "<a href=\"ZCSGrid.do?stnNum=" + number + "&channel=" + channel + "\">\r\n<span class=\"zc-st-c\">" +
         name + "</span>\r\n";
}

inline std::string SiliconDustProgram(const std::string& phy, const std::string& program, const std::string& name,
                                      const std::string& aspect) {
  return "<Program>\r\n <Modulation>8vsb</Modulation>\r\n <Frequency>479000000</Frequency>\r\n"
         " <PhysicalChannel>" + phy + "</PhysicalChannel>\r\n <ProgramNumber>" + program +
         "</ProgramNumber>\r\n <GuideNumber>25.1</GuideNumber>\r\n <GuideName>" + name +
         "</GuideName>\r\n <Resolution>1280x720p</Resolution>\r\n <Aspect>" + aspect +
         "</Aspect>\r\n</Program>\r\n";
}

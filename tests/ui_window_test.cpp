// The window: layout, start-up, browse, the notice and error boxes, the pane.

#include <QFontInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QtTest/QTest>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "core/loading/slot_list.h"
#include "core/view_list.h"
#include "tests/ui_window.h"
#include "ui/drop_down.h"
#include "ui/up_down.h"
#include "ui/window_args.h"

namespace {

struct Layout {
  const char* name;
  int left, top, width, height;
  const char* text;
};

// The window's controls as the form lays them out, with their first texts.
const Layout kLayout[] = {
    {"Label1", 16, 8, 77, 13, "Zap2It Text File:"},
    {"Label2", 16, 56, 99, 13, "SiliconDust Text File:"},
    {"Label3", 16, 104, 62, 13, "Sage frq File:"},
    {"Label9", 16, 152, 97, 13, "Sage Properties File:"},
    {"Label6", 16, 312, 37, 13, "Device:"},
    {"Label4", 16, 360, 56, 13, "Provider ID:"},
    {"TmLable", 16, 376, 66, 13, "Tuning Mode:"},
    {"Label7", 16, 392, 68, 13, "Tuning Plugin:"},
    {"Label8", 16, 408, 69, 13, "Encoder Merit:"},
    {"Label5", 16, 440, 56, 13, "Provider ID:"},
    {"Label10", 16, 496, 63, 13, "Data Source:"},
    {"Label14", 208, 490, 37, 13, "Sort on:"},
    {"Label11", 24, 536, 68, 13, "Service Level:"},
    {"Label12", 24, 552, 56, 13, "EPG Name:"},
    {"Label13", 24, 568, 56, 13, "Provider ID:"},
    {"ShowZap2It", 16, 208, 145, 25, "Show Zap2It Listing"},
    {"Memo1", 408, 16, 681, 769, "Memo1"},
    {"ShowHDHR", 16, 240, 145, 25, "Show SiliconDust Listing"},
    {"ShowRemap", 208, 224, 145, 25, "Show Remap Suggestions"},
    {"Zap2ItEdit", 16, 24, 281, 21, "File Not Found"},
    {"Button1", 304, 24, 33, 20, "..."},
    {"SiliconDustEdit", 16, 72, 281, 21, "File Not Found"},
    {"Button2", 304, 72, 33, 20, "..."},
    {"SageScanEdit", 16, 120, 281, 21, "File Not Found"},
    {"Button3", 304, 120, 33, 20, "..."},
    {"DeviceUpDown", 64, 308, 41, 17, nullptr},
    {"DeviceName", 16, 336, 101, 17, ""},
    {"TuningMode", 88, 376, 67, 17, ""},
    {"TuningPlugin", 88, 392, 69, 17, ""},
    {"EncoderMerit", 88, 408, 73, 17, ""},
    {"SagePropertiesEdit", 16, 168, 281, 21, "File Not Found"},
    {"Button4", 304, 168, 33, 20, "..."},
    {"ProviderId", 80, 360, 57, 17, ""},
    {"ProviderIds", 16, 456, 169, 21, ""},
    {"DataSources", 16, 512, 169, 21, ""},
    {"Ds_ServiceLevel", 99, 536, 69, 17, ""},
    {"Ds_EpgName", 99, 552, 57, 17, ""},
    {"Ds_ProviderId", 99, 568, 57, 17, ""},
    {"ShowLineup", 208, 456, 145, 25, "Show Lineup"},
    {"SortComboBox", 248, 488, 73, 21, "StnNum"},
    {"Label15", 208, 258, 37, 13, "Report:"},
    {"ReportComboBox", 248, 256, 125, 21, "Match report"},
    {"ShowReport", 208, 284, 80, 25, "Show Report"},
    {"CopyAsCsv", 293, 284, 80, 25, "Copy as CSV"},
};

const char* const kTabOrder[] = {"ShowZap2It", "Memo1",        "ShowHDHR",        "ShowRemap",   "Zap2ItEdit",
                                 "Button1",    "SiliconDustEdit", "Button2",       "SageScanEdit", "Button3",
                                 "DeviceUpDown", "SagePropertiesEdit", "Button4",  "ProviderIds", "DataSources",
                                 "ShowLineup", "SortComboBox", "ReportComboBox", "ShowReport", "CopyAsCsv"};

QString TextOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  if (auto* button = qobject_cast<QPushButton*>(control)) return button->text();
  if (auto* drop_down = qobject_cast<QComboBox*>(control)) return drop_down->currentText();
  if (auto* memo = qobject_cast<MemoView*>(control)) return memo->Text();
  return {};
}

// The direct child of the window that holds `widget` (a drop-down's edit
// field takes the focus for its drop-down).
QWidget* ControlOf(QWidget* form, QWidget* widget) {
  while (widget != nullptr && widget->parentWidget() != form) widget = widget->parentWidget();
  return widget;
}

// Runs the process in another locale, as LC_ALL names it, until the end of
// the scope.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
    if (const char* value = std::getenv("LC_ALL")) saved_variable_ = value;
    ::setenv("LC_ALL", name, 1);
    entered_ = std::setlocale(LC_ALL, "") != nullptr;
  }
  ~LocaleScope() {
    if (saved_variable_.empty()) {
      ::unsetenv("LC_ALL");
    } else {
      ::setenv("LC_ALL", saved_variable_.c_str(), 1);
    }
    std::setlocale(LC_ALL, saved_.c_str());
  }
  bool Entered() const { return entered_; }

 private:
  std::string saved_;
  std::string saved_variable_;
  bool entered_ = false;
};

}  // namespace

// Labels and static texts may grow to fit their text in the fallback font;
// every other size, and every position, is exactly the form's as the window
// opens on a screen with room for it. The panels' static texts start empty:
// they show values, and there are none before a properties file is read.
TEST_F(WindowTest, ControlsHaveTheFormsNamesPlacesSizesAndTexts) {
  TForm1& window = Open();
  EXPECT_EQ(window.windowTitle(), "Form1");
  EXPECT_EQ(window.pos(), QPoint(159, 114));
  EXPECT_EQ(window.size(), QSize(1119, 846));
  for (const Layout& expected : kLayout) {
    SCOPED_TRACE(expected.name);
    auto* control = window.findChild<QWidget*>(QLatin1String(expected.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), &window);
    EXPECT_EQ(control->pos(), QPoint(expected.left, expected.top));
    EXPECT_EQ(control->height(), expected.height);
    if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(label->width(), std::max(expected.width, label->sizeHint().width()));
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    } else {
      EXPECT_EQ(control->width(), expected.width);
    }
    if (expected.text != nullptr) {
      EXPECT_EQ(TextOf(control), QString::fromLatin1(expected.text));
    }
  }
  // The report controls cover no other control, labels at their grown
  // widths included. (The form's own static texts, 17 high on a 16-pixel
  // pitch, touch their neighbours by design.)
  for (QWidget* added : {static_cast<QWidget*>(window.Label15), static_cast<QWidget*>(window.ReportComboBox),
                         static_cast<QWidget*>(window.ShowReport), static_cast<QWidget*>(window.CopyAsCsv)}) {
    for (const Layout& other : kLayout) {
      auto* control = window.findChild<QWidget*>(QLatin1String(other.name));
      if (control == added) continue;
      EXPECT_FALSE(added->geometry().intersects(control->geometry()))
          << added->objectName().toStdString() << " and " << other.name;
    }
  }

  std::vector<std::string> focus_order;
  QSet<QString> controls;
  for (const char* name : kTabOrder) controls.insert(QLatin1String(name));
  QWidget* widget = window.ShowZap2It;
  for (int step = 0; step < 500 && focus_order.size() < std::size(kTabOrder); ++step) {
    QWidget* control = ControlOf(&window, widget);
    if (control != nullptr && controls.contains(control->objectName()) && (control->focusPolicy() & Qt::TabFocus) &&
        (focus_order.empty() || focus_order.back() != control->objectName().toStdString())) {
      focus_order.push_back(control->objectName().toStdString());
    }
    widget = widget->nextInFocusChain();
  }
  EXPECT_EQ(focus_order, std::vector<std::string>(std::begin(kTabOrder), std::end(kTabOrder)));
  EXPECT_EQ(window.focusWidget(), window.ShowZap2It);

  EXPECT_EQ(window.Button1->Tag, 0);
  EXPECT_EQ(window.Button2->Tag, 1);
  EXPECT_EQ(window.Button3->Tag, 2);
  EXPECT_EQ(window.Button4->Tag, 3);
  EXPECT_EQ(window.DeviceUpDown->Min(), 1);
  EXPECT_EQ(window.DeviceUpDown->Max(), 1);
  EXPECT_EQ(window.DeviceUpDown->Position(), 1);
  EXPECT_EQ(Items(window.SortComboBox),
            QStringList({"StnNum", "Lineup", "Override", "Phy-Override", "Avail", "Sta Name", "Channel "}));
  EXPECT_EQ(window.SortComboBox->currentIndex(), 0);
  EXPECT_EQ(window.ProviderIds->currentIndex(), -1);
  EXPECT_EQ(window.DataSources->currentIndex(), -1);
  EXPECT_EQ(Items(window.ReportComboBox),
            QStringList({"Match report", "Scan comparison", "Lineup audit", "Fixes for Sage"}));
  EXPECT_EQ(window.ReportComboBox->currentIndex(), 0);
  for (QComboBox* drop_down : {static_cast<QComboBox*>(window.ProviderIds),
                               static_cast<QComboBox*>(window.DataSources),
                               static_cast<QComboBox*>(window.SortComboBox)}) {
    EXPECT_TRUE(drop_down->isEditable());
    EXPECT_EQ(drop_down->insertPolicy(), QComboBox::NoInsert);
  }
  EXPECT_FALSE(window.ReportComboBox->isEditable());

  EXPECT_EQ(window.font().pixelSize(), 11);
  EXPECT_EQ(window.Memo1->font().pixelSize(), 13);
  EXPECT_TRUE(QFontInfo(window.Memo1->font()).fixedPitch());
  EXPECT_EQ(window.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(window.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The pane wraps at its width: 84 characters of the font, and takes typing.
  EXPECT_EQ(window.Memo1->Columns(), 84);
  window.Memo1->SetLines({std::string(85, 'x')});
  EXPECT_EQ(window.Memo1->RowCount(), 2);
  window.Memo1->SetLines({"Memo1"});
  QTest::keyClick(window.Memo1, Qt::Key_A);
  EXPECT_EQ(window.Memo1->Text(), "aMemo1");
}

// Resized, the window gives the room it gains or loses to the pane, the
// status line follows the pane's foot and width, and every other control
// stays where it is; it never gets smaller than the controls left of the
// pane need.
TEST_F(WindowTest, TheWindowGrowsAndThePaneTakesTheRoom) {
  TForm1& window = Open();
  std::vector<QRect> others;
  for (const Layout& control : kLayout) {
    if (std::string_view(control.name) != "Memo1") {
      others.push_back(window.findChild<QWidget*>(QLatin1String(control.name))->geometry());
    }
  }
  const auto others_stay = [&window, &others] {
    std::size_t i = 0;
    for (const Layout& control : kLayout) {
      if (std::string_view(control.name) == "Memo1") continue;
      EXPECT_EQ(window.findChild<QWidget*>(QLatin1String(control.name))->geometry(), others[i++]) << control.name;
    }
  };
  struct Case {
    QSize asked;
    QRect pane;
  };
  const Case cases[] = {
      {{1500, 1000}, {408, 16, 1062, 923}},  // 381 wider and 154 taller than the form
      {{1119, 846}, {408, 16, 681, 769}},    // the form's own size again
      {{900, 700}, {408, 16, 462, 623}},     // smaller: the pane gives the room up
      {{500, 300}, {408, 16, 260, 524}},     // the smallest window: 698 x 601
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked.width());
    window.resize(c.asked);
    EXPECT_EQ(window.Memo1->geometry(), c.pane);
    EXPECT_EQ(window.LoadSummary->geometry(), QRect(408, c.pane.bottom() + 5, c.pane.width(), 56));
    EXPECT_LE(window.LoadSummary->geometry().bottom(), window.height() - 1);
    others_stay();
  }
  EXPECT_EQ(window.size(), QSize(698, 601));
  // The pane wraps at its new width.
  window.resize(1500, 1000);
  EXPECT_GT(window.Memo1->Columns(), 84);
}

TEST_F(WindowTest, StartUpWithoutFilesLeavesEverySlotEmptyAndTheViewsRefuse) {
  TForm1& window = Open();
  for (QLineEdit* edit : {window.Zap2ItEdit, window.SiliconDustEdit, window.SageScanEdit, window.SagePropertiesEdit}) {
    EXPECT_EQ(edit->text(), "File Not Found");
  }
  EXPECT_FALSE(chanxref::Zap2ItLoaded);
  EXPECT_FALSE(chanxref::SiliconDustLoaded);
  EXPECT_FALSE(chanxref::SageScanLoaded);
  EXPECT_FALSE(chanxref::SagePropertiesLoaded);
  EXPECT_EQ(window.Memo1->Text(), "Memo1");
  EXPECT_TRUE(watcher.boxes.empty());

  window.ShowZap2It->click();
  window.ShowHDHR->click();
  window.ShowRemap->click();
  ASSERT_EQ(watcher.boxes.size(), 3u);
  EXPECT_EQ(watcher.boxes[0].text, "You must first identify a valid Zap2It text file.");
  EXPECT_EQ(watcher.boxes[1].text, "You must first identify the SiliconDust text file.");
  EXPECT_EQ(watcher.boxes[2].text, "You must first identify the first three files.");
  for (const SeenBox& box : watcher.boxes) {
    EXPECT_EQ(box.title, QApplication::applicationName());
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.button_count, 1);
    EXPECT_TRUE(box.ok_button);
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_TRUE(box.centred);
  }
  EXPECT_EQ(window.Memo1->Text(), "Memo1");

  window.ShowLineup->click();
  EXPECT_EQ(window.Memo1->Text(),
            "  StnNum  Lineup  Override Phy-Override Avail Sta Name Channel\n"
            "--------- ------- -------- ------------ ----- -------- -------");
  EXPECT_EQ(watcher.boxes.size(), 3u);
}

TEST_F(WindowTest, StartUpReadsTheDefaultFilesAndShowsTheirBareNames) {
  Write("Zap2It.txt", Zap2ItStation("101", "2.1", "KABC") + Zap2ItStation("102", "4", "KNBC"));
  Write("SiliconDust.txt", SiliconDustProgram("15", "3", "KABC", "16:9"));
  Write("b.frq", "CH:1 major:2 minor:1 prog:3 phy:15 frq:479000000 ctrl:1 #:B\r\n");
  Write("A.FRQ", "CH:1 major:2 minor:1 prog:3 phy:15 frq:479000000 ctrl:1 #:A\r\n");
  Write("a.frq", "");
  Write("Sage.properties", "epg/channel_lineups/100=101,2;\n");
  TForm1& window = Open();
  EXPECT_EQ(window.Zap2ItEdit->text(), "Zap2It.txt");
  EXPECT_EQ(window.SiliconDustEdit->text(), "SiliconDust.txt");
  EXPECT_EQ(window.SageScanEdit->text(), "A.FRQ");
  EXPECT_EQ(window.SagePropertiesEdit->text(), "Sage.properties");
  EXPECT_TRUE(chanxref::Zap2ItLoaded && chanxref::SiliconDustLoaded && chanxref::SageScanLoaded &&
              chanxref::SagePropertiesLoaded);
  EXPECT_EQ(chanxref::SageScanCount, 1);

  for (QPushButton* button : {window.ShowZap2It, window.ShowHDHR, window.ShowRemap}) {
    chanxref::LinesPane expected;
    if (button == window.ShowZap2It) chanxref::ShowView(chanxref::ViewId::Zap2It, expected, {});
    if (button == window.ShowHDHR) chanxref::ShowView(chanxref::ViewId::SiliconDust, expected, {});
    button->click();
    if (button == window.ShowRemap) chanxref::ShowView(chanxref::ViewId::Remap, expected, {});
    EXPECT_EQ(window.Memo1->Text(), PaneText(expected));
    EXPECT_GT(expected.lines.size(), 2u);
  }
  EXPECT_TRUE(watcher.boxes.empty());
}

// Without the default names, start-up takes the names today's tools give
// their files; the status line says which it read.
TEST_F(WindowTest, StartUpFallsBackToTodaysNames) {
  Write("xmltv.xml", "<tv>\n<channel id=\"I11\"><display-name>2.1 WXYZ</display-name></channel>\n</tv>\n");
  Write("scan.txt", "SCANNING: 57000 (us-cable:8)\nLOCK: qam256 (ss=100)\nPROGRAM 3: 2.1 WXYZ\n");
  TForm1& window = Open();
  EXPECT_EQ(window.Zap2ItEdit->text(), "xmltv.xml");
  EXPECT_EQ(window.SiliconDustEdit->text(), "scan.txt");
  const QStringList lines = window.LoadSummary->FullText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "Zap2It: xmltv.xml (XMLTV guide): 1 station");
  EXPECT_EQ(lines[1], "SiliconDust: scan.txt (tuner scan log): 1 program");
}

// The command line names the default files' folder and files to load after
// start-up, each as a browse: a missing one leaves its slot as it was.
TEST_F(WindowTest, CommandLineFolderAndFiles) {
  ASSERT_TRUE(QDir().mkdir("sage"));
  Write("sage/Zap2It.txt", Zap2ItStation("101", "2.1", "KABC"));
  Write("sage/Sage.properties", "epg/channel_lineups/100=101,2;\n");
  Write("guide.txt", Zap2ItStation("201", "4", "KNBC") + Zap2ItStation("202", "5", "KTLA"));
  WindowArgs args;
  ASSERT_EQ(ParseWindowArgs({"--dir", "sage", "--zap2it", "guide.txt", "--properties=none.properties"}, args,
                            std::cout, std::cerr),
            std::nullopt);
  TForm1& window = Open(args);
  EXPECT_EQ(window.Zap2ItEdit->text(), "guide.txt");
  EXPECT_EQ(chanxref::Zap2ItCount, 2);
  EXPECT_EQ(window.SagePropertiesEdit->text(), "sage/Sage.properties");
  EXPECT_TRUE(window.LoadSummary->FullText().endsWith("Properties: no file read (none.properties: No such file or directory)"))
      << window.LoadSummary->FullText().toStdString();
  EXPECT_EQ(window.ProviderIds->currentText(), "100");
  window.Button3->click();
  ASSERT_EQ(watcher.dialogs.size(), 1u);
  EXPECT_EQ(watcher.dialogs[0].folder, PathOf("sage"));
  EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(WindowTest, OnlyTheFirstFrqEntryIsTriedEvenWhenItIsAFolder) {
  ASSERT_TRUE(QDir().mkdir("0.frq"));
  Write("a.frq", "CH:1 major:2 minor:1 prog:3 phy:15 frq:479000000 ctrl:1 #:A\r\n");
  TForm1& window = Open();
  EXPECT_FALSE(chanxref::SageScanLoaded);
  EXPECT_EQ(window.SageScanEdit->text(), "File Not Found");
  EXPECT_TRUE(watcher.boxes.empty());
}

// A pipe exists but is not a regular file; a link to itself cannot be
// looked at. Both are errors, which work for any user (root included).
TEST_F(WindowTest, StartUpErrorsAreShownBeforeTheWindowAndStartUpGoesOn) {
  chanxref::test::MakeFifo("Zap2It.txt");
  Write("SiliconDust.txt", SiliconDustProgram("15", "3", "KABC", "16:9"));
  ASSERT_EQ(::symlink("Sage.properties", "Sage.properties"), 0);
  TForm1& window = Open();
  ASSERT_EQ(watcher.boxes.size(), 2u);
  EXPECT_EQ(watcher.boxes[0].text, "Not a regular file.");
  EXPECT_EQ(watcher.boxes[1].text, "Too many levels of symbolic links.");
  for (const SeenBox& box : watcher.boxes) {
    EXPECT_FALSE(box.window_visible);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.title, QApplication::applicationName());
    EXPECT_EQ(box.button_count, 1);
    EXPECT_TRUE(box.ok_button);
    EXPECT_EQ(box.format, Qt::PlainText);
  }
  EXPECT_FALSE(chanxref::Zap2ItLoaded);
  EXPECT_EQ(window.Zap2ItEdit->text(), "File Not Found");
  EXPECT_TRUE(chanxref::SiliconDustLoaded);
  EXPECT_EQ(window.SiliconDustEdit->text(), "SiliconDust.txt");
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(chanxref::SortColumn, 0);
}

// The system's texts are in the locale's encoding, here UTF-8 with Russian
// messages; a text that quotes a file's bytes stays Windows-1252.
TEST_F(WindowTest, TheErrorBoxReadsSystemTextsInTheLocalesEncoding) {
  LocaleScope russian("ru_RU.UTF-8");
  ASSERT_TRUE(russian.Entered()) << "the locale ru_RU.UTF-8 is missing (scripts/deps.sh installs the package "
                                    "locales and generates it)";
  ASSERT_STRNE(std::strerror(ELOOP), "Too many levels of symbolic links")
      << "no Russian system messages (package libc-l10n)";
  ASSERT_EQ(::symlink("Sage.properties", "Sage.properties"), 0);
  Write("lineup.properties", "epg/channel_lineups/100=101,ab\xE9;102,5;\n");
  TForm1& window = Open();
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, QString::fromUtf16(u"Слишком много уровней символьных ссылок."));

  watcher.answers = {Choose(PathOf("lineup.properties"))};
  window.Button4->click();
  window.SortComboBox->SelectFromCode(1);
  window.SortComboBoxChange();
  window.ShowLineup->click();
  ASSERT_EQ(watcher.boxes.size(), 2u);
  EXPECT_EQ(watcher.boxes[1].text, QString::fromUtf16(u"'ab\u00E9' is not a valid integer value."));
}

TEST_F(WindowTest, BrowseLoadsTheChosenFileAndShowsItsFullPath) {
  TForm1& window = Open();
  ASSERT_TRUE(QDir().mkdir("lists"));
  Write("lists/empty.txt", "no stations here\r\n");
  watcher.answers = {Choose(PathOf("lists/empty.txt"))};
  window.Button1->click();
  ASSERT_EQ(watcher.dialogs.size(), 1u);
  EXPECT_EQ(watcher.dialogs[0].folder, Folder());
  EXPECT_EQ(watcher.dialogs[0].filters.first(), "Text files (*.txt) (*.TXT)");
  EXPECT_TRUE(chanxref::Zap2ItLoaded);
  EXPECT_EQ(window.Zap2ItEdit->text(), PathOf("lists/empty.txt"));
  window.ShowZap2It->click();
  EXPECT_EQ(window.Memo1->Text(), "Sta Name Channel StnNum\n-------- ------- ------");

  // The next browse opens where the last name was chosen and offers it again.
  window.Button3->click();
  ASSERT_EQ(watcher.dialogs.size(), 2u);
  EXPECT_EQ(watcher.dialogs[1].folder, PathOf("lists"));
  EXPECT_EQ(watcher.dialogs[1].offered_name, "empty.txt");
  EXPECT_EQ(watcher.dialogs[1].filters.first(), "Sage scan file (*.frq) (*.FRQ)");
  EXPECT_TRUE(watcher.boxes.empty());
}

// Below the pane, one line per slot says what was read as what and why a
// load gave nothing; every load updates it.
TEST_F(WindowTest, TheLoadSummaryShowsEveryLoad) {
  Write("Zap2It.txt", "Listings\r\n2.1 WGRZ NBC\r\n");
  Write("SiliconDust.txt", "");
  Write("b.frq", "CH:1 major:2 minor:1 prog:3 phy:8 frq:57000 mod:8vsb\r\n");
  Write("a.frq", "CH:1 major:2 minor:1 prog:3 phy:8 frq:57000 mod:8vsb\r\n");
  TForm1& window = Open();
  EXPECT_EQ(window.LoadSummary->geometry(), QRect(408, 789, 681, 56));
  EXPECT_EQ(window.LoadSummary->FullText(),
            "Zap2It: Zap2It.txt (Zap2It page): 0 stations: no stnNum= links: a page saved as rendered text: "
            "save the page's HTML source\n"
            "SiliconDust: SiliconDust.txt (SiliconDust scan): 0 programs: empty file\n"
            "Sage scan: a.frq (Sage scan file): 1 channel; passed over b.frq\n"
            "Properties: no file read (Sage.properties: No such file or directory)");
  Write("lists.txt", Zap2ItStation("101", "2.1", "KABC"));
  watcher.answers = {Choose(PathOf("lists.txt")), Choose("nothere.properties")};
  // A load builds the summary once, which looks at each loaded file once.
  // (The dialog's file list reads the .frq files to tell their type: the
  // count is of a .txt, which it knows by its name.)
  chanxref::test::OpenCounter opens(Folder().toStdString());
  window.Button1->click();
  EXPECT_EQ(opens.Take()["SiliconDust.txt"], 1);
  window.Button4->click();
  const QStringList lines = window.LoadSummary->FullText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "Zap2It: " + PathOf("lists.txt") + " (Zap2It page): 1 station");
  EXPECT_TRUE(lines[3].startsWith("Properties: no file read (")) << lines[3].toStdString();
  EXPECT_TRUE(lines[3].endsWith("nothere.properties: No such file or directory)")) << lines[3].toStdString();
  EXPECT_TRUE(watcher.boxes.empty());
}

// A status line wider than its place ends in "..." there; its tooltip holds
// the whole text, a click shows the files view with the whole text in the
// pane, and a wider window shows more of it.
TEST_F(WindowTest, TheStatusLineShowsAllItSays) {
  const std::string frq = "HDHomeRun 1013FADA Tuner 0 of a capture device whose name runs on and on "
                          "well past the width of the status line-0-ATSC.frq";
  Write(frq, "CH:1 major:2 minor:1 prog:3 phy:8 frq:57000 mod:8vsb\r\n");
  TForm1& window = Open();
  StatusLine& status = *window.LoadSummary;
  const QStringList whole = status.FullText().split(QLatin1Char('\n'));
  ASSERT_EQ(whole.size(), 4);
  ASSERT_EQ(whole[2], QString::fromStdString("Sage scan: " + frq + " (Sage scan file): 1 channel"));
  const auto check_shown = [&status, &whole](bool cut) {
    const QStringList shown = status.text().split(QLatin1Char('\n'));
    ASSERT_EQ(shown.size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_LE(status.fontMetrics().horizontalAdvance(shown[i]), status.contentsRect().width()) << i;
    }
    EXPECT_EQ(shown[0], whole[0]);
    if (cut) {
      EXPECT_TRUE(shown[2].endsWith(QChar(0x2026))) << shown[2].toStdString();
      EXPECT_TRUE(whole[2].startsWith(shown[2].chopped(1))) << shown[2].toStdString();
    } else {
      EXPECT_EQ(shown[2], whole[2]);
    }
  };
  check_shown(true);
  EXPECT_TRUE(status.toolTip().startsWith(status.FullText() + QLatin1Char('\n')));

  QTest::mouseClick(&status, Qt::LeftButton);
  chanxref::LinesPane files;
  chanxref::ShowView(chanxref::ViewId::Files, files, chanxref::ProviderContext(-1));
  EXPECT_EQ(window.Memo1->Text(), PaneText(files));
  EXPECT_TRUE(window.Memo1->Text().contains(whole[2]));

  window.resize(1900, 900);
  check_shown(false);
  EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(WindowTest, TheDialogFilterFollowsTheButtonAndIgnoresLetterCase) {
  TForm1& window = Open();
  for (TagButton* button : {window.Button3, window.Button1, window.Button4, window.Button2}) button->click();
  ASSERT_EQ(watcher.dialogs.size(), 4u);
  const QString all = QStringLiteral("All files (*)");
  EXPECT_EQ(watcher.dialogs[0].filters, (QStringList{"Sage scan file (*.frq) (*.FRQ)", all}));
  // The Zap2It and SiliconDust slots offer, after the text files, the
  // files they recognise by content; the Zap2It slot also a page as a
  // browser saves it; every slot all files.
  EXPECT_EQ(watcher.dialogs[1].filters, (QStringList{"Text files (*.txt) (*.TXT)", "XMLTV guide (*.xml *.xml.gz) (*.XML *.XML.GZ)",
                                                     "Web page (*.htm *.html) (*.HTM *.HTML)", all}));
  EXPECT_EQ(watcher.dialogs[2].filters, (QStringList{"Sage properties file (*.properties) (*.PROPERTIES)", all}));
  EXPECT_EQ(watcher.dialogs[3].filters,
            (QStringList{"Text files (*.txt) (*.TXT)", "Tuner scan log (*.txt *.log) (*.TXT *.LOG)",
                         "Tuner software's channel file (*.xml) (*.XML)",
                         "Tuner's channel list (*.json *.xml) (*.JSON *.XML)", all}));
  ASSERT_NE(window.OpenDialog1, nullptr);
  EXPECT_FALSE(window.OpenDialog1->filter() & QDir::CaseSensitive);
  EXPECT_TRUE(window.OpenDialog1->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(window.OpenDialog1->fileMode(), QFileDialog::AnyFile);
  EXPECT_TRUE(window.OpenDialog1->isSizeGripEnabled());
  // A compressed guide is among the guides the dialog lists.
  const QString guide_filter = watcher.dialogs[1].filters[1];
  const QString patterns = guide_filter.mid(guide_filter.lastIndexOf(QLatin1Char('(')) + 1).chopped(1);
  bool listed = false;
  for (const QString& pattern : patterns.split(QLatin1Char(' '))) {
    listed = listed || QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption)
                           .match(QStringLiteral("xmltv.xml.gz"))
                           .hasMatch();
  }
  EXPECT_TRUE(listed) << guide_filter.toStdString();
}

// A guide and a scan log picked with the browse buttons are read by their
// content; a broken guide is shown in the error box and loses nothing.
TEST_F(WindowTest, BrowseReadsAGuideAndAScanLogAndShowsAGuidesError) {
  Write("guide.xml", "<?xml version=\"1.0\"?>\n<tv>\n<channel id=\"I10436.labs.zap2it.com\">"
                     "<display-name>2.1 WGRZ</display-name></channel>\n</tv>\n");
  Write("scan.txt", "SCANNING: 479000000 (us-bcast:15)\nLOCK: 8vsb (ss=100)\nPROGRAM 3: 2.1 WGRZ\n");
  Write("broken.xml", "<tv>\n<channel id=\"1\">\n</tv>\n");
  TForm1& window = Open();
  watcher.answers = {Choose(PathOf("guide.xml")), Choose(PathOf("scan.txt")), Choose(PathOf("broken.xml"))};
  window.Button1->click();
  window.Button2->click();
  EXPECT_TRUE(chanxref::Zap2ItLoaded);
  EXPECT_TRUE(chanxref::SiliconDustLoaded);
  EXPECT_EQ(window.Zap2ItEdit->text(), PathOf("guide.xml"));
  EXPECT_EQ(window.SiliconDustEdit->text(), PathOf("scan.txt"));
  const QStringList summary = window.LoadSummary->FullText().split(QLatin1Char('\n'));
  ASSERT_EQ(summary.size(), 4);
  EXPECT_EQ(summary[0], "Zap2It: " + PathOf("guide.xml") + " (XMLTV guide): 1 station");
  EXPECT_EQ(summary[1], "SiliconDust: " + PathOf("scan.txt") + " (tuner scan log): 1 program");
  window.ShowZap2It->click();
  EXPECT_EQ(window.Memo1->Text(), "Sta Name Channel StnNum\n-------- ------- ------\nWGRZ         2.1  10436");
  window.ShowHDHR->click();
  EXPECT_EQ(window.Memo1->Text(),
            "  Mod   Phy-Prog  Frequency Number   Name   Resolution Aspect Channel StnNum\n"
            "------ ---------- --------- ------ -------- ---------- ------ ------- ------\n"
            "  8vsb 15-3       479000000    2.1     WGRZ                       2.1  10436");
  window.Button1->click();
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, PathOf("broken.xml") + ": line 3, column 3: mismatched tag.");
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(chanxref::Zap2ItLoaded);
  EXPECT_EQ(window.Zap2ItEdit->text(), PathOf("guide.xml"));
  EXPECT_EQ(chanxref::Zap2ItCount, 1);
  EXPECT_EQ(window.LoadSummary->FullText().split(QLatin1Char('\n'))[0], summary[0]);
}

TEST_F(WindowTest, BrowseToAMissingNameClearsTheFlagAndKeepsTheEditBox) {
  Write("Zap2It.txt", Zap2ItStation("101", "2.1", "KABC"));
  TForm1& window = Open();
  ASSERT_TRUE(chanxref::Zap2ItLoaded);
  watcher.answers = {Choose("nothere.txt")};
  window.Button1->click();
  EXPECT_FALSE(chanxref::Zap2ItLoaded);
  EXPECT_EQ(window.Zap2ItEdit->text(), "Zap2It.txt");
  EXPECT_EQ(chanxref::Zap2ItCount, 1);
  window.ShowZap2It->click();
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "You must first identify a valid Zap2It text file.");
  EXPECT_EQ(window.Memo1->Text(), "Memo1");
}

TEST_F(WindowTest, ACancelledBrowseChangesNothing) {
  Write("Zap2It.txt", Zap2ItStation("101", "2.1", "KABC"));
  Write("other.txt", Zap2ItStation("201", "7", "KXYZ"));
  TForm1& window = Open();
  watcher.answers = {[this](QFileDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(PathOf("other.txt"));
    PressDialogButton(dialog, QDialogButtonBox::Cancel);
  }};
  window.Button1->click();
  EXPECT_EQ(watcher.dialogs.size(), 1u);
  EXPECT_TRUE(chanxref::Zap2ItLoaded);
  EXPECT_EQ(window.Zap2ItEdit->text(), "Zap2It.txt");
  ASSERT_EQ(chanxref::Zap2ItCount, 1);
  EXPECT_EQ(chanxref::Zap2ItList[1].StnNum, "101");
}

// Every slot's reader error reaches the error box; flags and edit boxes
// keep their values and the window goes on.
TEST_F(WindowTest, BrowseErrorsOnEverySlotAreShownAndTheWindowGoesOn) {
  Write("Zap2It.txt", Zap2ItStation("101", "2.1", "KABC"));
  chanxref::test::MakeFifo("pipe");
  TForm1& window = Open();
  for (TagButton* button : {window.Button1, window.Button2, window.Button3, window.Button4}) {
    watcher.answers = {Choose(PathOf("pipe"))};
    button->click();
  }
  ASSERT_EQ(watcher.boxes.size(), 4u);
  for (const SeenBox& box : watcher.boxes) {
    EXPECT_EQ(box.text, "Not a regular file.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(box.window_visible);
  }
  EXPECT_TRUE(chanxref::Zap2ItLoaded);
  EXPECT_EQ(window.Zap2ItEdit->text(), "Zap2It.txt");
  EXPECT_EQ(window.SagePropertiesEdit->text(), "File Not Found");
  window.ShowZap2It->click();
  EXPECT_EQ(watcher.boxes.size(), 4u);
  EXPECT_TRUE(window.Memo1->Text().startsWith("Sta Name Channel StnNum"));
}

// A focused push button takes Enter and keypad Enter as well as Space; the
// keys go to the window as a keyboard sends them.
TEST_F(WindowTest, EnterPressesTheFocusedButton) {
  Write("Zap2It.txt", Zap2ItStation("101", "2.1", "KABC"));
  TForm1& window = Open();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_EQ(QApplication::focusWidget(), window.ShowZap2It);
  QTest::keyClick(window.windowHandle(), Qt::Key_Return);
  EXPECT_TRUE(window.Memo1->Text().startsWith("Sta Name Channel StnNum"));

  window.ShowLineup->setFocus();
  QTest::keyClick(window.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(window.Memo1->Text().startsWith("  StnNum  Lineup"));

  window.Button2->setFocus();
  QTest::keyClick(window.windowHandle(), Qt::Key_Return);
  EXPECT_EQ(watcher.dialogs.size(), 1u);

  window.ShowZap2It->setFocus();
  QTest::keyClick(window.windowHandle(), Qt::Key_Space);
  EXPECT_TRUE(window.Memo1->Text().startsWith("Sta Name Channel StnNum"));
  EXPECT_TRUE(watcher.boxes.empty());
}

TEST_F(WindowTest, EveryHandlerEdgeShowsOutOfMemoryAndGoesOn) {
  TForm1& window = Open();
  window.Guarded([] { throw std::bad_alloc(); });
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "Out of memory.");
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
  window.ShowZap2It->click();
  EXPECT_EQ(watcher.boxes.size(), 2u);
}

// A lone line feed, a NUL and other control bytes are ordinary characters
// of a line: each shows as one visible character and no line is cut.
TEST_F(WindowTest, ThePaneShowsEveryByteOfALineVisibly) {
  Write("Zap2It.txt", Zap2ItStation("101", "2.1", std::string("A\nB\0C\x80\xE9\x81", 8)));
  TForm1& window = Open();
  window.ShowZap2It->click();
  ASSERT_EQ(PaneLines(window).size(), 3);
  const QString row = PaneLines(window)[2];
  EXPECT_TRUE(row.startsWith(QString::fromUtf16(u"A\u240AB\u2400C\u20AC\u00E9\u0081")));
  EXPECT_EQ(DecodeBytes(std::string("\x1F\x7F\x9F\xFF", 4)), QString::fromUtf16(u"\u241F\u2421\u0178\u00FF"));
}

// The rows reach the widget in one piece when the handler ends, not one
// line at a time.
TEST_F(WindowTest, ALargeTableReachesThePaneAtOnce) {
  std::string page;
  for (int i = 0; i < 100000; ++i) {
    page += Zap2ItStation(std::to_string(10000 + i), std::to_string(i % 999), "STA" + std::to_string(i));
  }
  Write("Zap2It.txt", page);
  TForm1& window = Open();
  int changes = 0;
  QObject::connect(window.Memo1, &MemoView::TextChanged, [&changes] { ++changes; });
  window.ShowZap2It->click();
  QCoreApplication::processEvents();
  EXPECT_LE(changes, 2);
  EXPECT_EQ(PaneLines(window).size(), 100002);
  EXPECT_EQ(window.Memo1->RowCount(), 100002);

  // The scroll bar spans every line: at its end the last row is in view.
  QScrollBar* scroll_bar = window.Memo1->verticalScrollBar();
  EXPECT_GT(scroll_bar->maximum(), 100002 - 100);
  scroll_bar->setValue(scroll_bar->maximum());
  QCoreApplication::processEvents();
  const QString bottom =
      window.Memo1->RowText(window.Memo1->RowAt(QPoint(5, window.Memo1->viewport()->height() - 8)));
  EXPECT_TRUE(bottom.startsWith("STA99999")) << bottom.toStdString();
}

TEST_F(WindowTest, ShutDownEmptiesTheListsAndLetsTheDropDownsGo) {
  Write("Zap2It.txt", Zap2ItStation("101", "2.1", "KABC"));
  Write("Sage.properties", "epg/channel_lineups/100=101,2;\n");
  TForm1& window = Open();
  EXPECT_EQ(Form1, &window);
  window.ShowLineup->click();
  EXPECT_EQ(chanxref::StationList.Count(), 1);
  DropDown providers(nullptr);
  DropDown sources(nullptr);
  chanxref::ProviderList.SetObserver(&providers);
  chanxref::DataSourceList.SetObserver(&sources);
  form.reset();
  EXPECT_EQ(Form1, nullptr);
  EXPECT_TRUE(chanxref::Zap2ItList.empty());
  EXPECT_EQ(chanxref::Zap2ItCount, 0);
  EXPECT_EQ(chanxref::StationList.Count(), 0);
  // No drop-down follows the lists any more: not even ones that stood in
  // as their observers at the shutdown.
  chanxref::ProviderList.Append("200");
  chanxref::DataSourceList.Append("ZAP");
  EXPECT_EQ(providers.count(), 0);
  EXPECT_EQ(sources.count(), 0);
}

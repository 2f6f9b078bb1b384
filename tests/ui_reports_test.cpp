// The window's reports: the report drop-down and Show Report, which print
// into the pane as the core writes, Copy as CSV, which puts the last table
// shown on the clipboard, and Copy Fix Line, which puts the fixes' line to
// paste there.

#include <QClipboard>
#include <QtTest/QTest>

#include <optional>

#include "core/tables/table_model.h"
#include "core/view_list.h"
#include "tests/ui_window.h"
#include "ui/drop_down.h"
#include "ui/fix_line_copy.h"

namespace {

const QString kUntouched = QStringLiteral("clipboard before the click");

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

// The CSV of the table `view` shows for the state as it is.
QString CsvOf(chanxref::ViewId view, int provider_index) {
  chanxref::LinesPane scratch;
  const std::optional<chanxref::Table> table =
      chanxref::ShowView(view, scratch, chanxref::ProviderContext(provider_index));
  EXPECT_TRUE(table.has_value());
  return table ? QString::fromUtf8(chanxref::CsvText(*table)) : QString();
}

class ReportsWindowTest : public WindowTest {
 protected:
  static void ShowReport(TForm1& window, int entry) {
    window.ReportComboBox->setCurrentIndex(entry);
    window.ShowReport->click();
  }
};

struct ReportCase {
  int entry;  // in the report drop-down
  chanxref::ViewId view;
  void show(chanxref::TextPane& pane, int provider_index) const {
    chanxref::ShowView(view, pane, chanxref::ProviderContext(provider_index));
  }
};

const ReportCase kReports[] = {
    {0, chanxref::ViewId::Matches},
    {1, chanxref::ViewId::ScanDiff},
    {2, chanxref::ViewId::Audit},
    {3, chanxref::ViewId::Fixes},
};

}  // namespace

// Each entry shows its own report, line for line as the core writes it for
// the same state, and Copy as CSV then copies that report's table.
TEST_F(ReportsWindowTest, EachReportShowsInThePaneAndCopiesAsItsTable) {
  TForm1& window = OpenOnSamples();
  ASSERT_EQ(window.ProviderIds->currentIndex(), 0);
  for (const ReportCase& report : kReports) {
    SCOPED_TRACE(report.entry);
    ShowReport(window, report.entry);
    chanxref::LinesPane expected;
    report.show(expected, 0);
    EXPECT_TRUE(expected.notices.empty());
    EXPECT_GT(expected.lines.size(), 10u);
    EXPECT_EQ(window.Memo1->Text(), PaneText(expected));
    window.CopyAsCsv->click();
    EXPECT_EQ(Clipboard(), CsvOf(report.view, 0));
  }
  EXPECT_TRUE(watcher.boxes.empty());
}

// The audit follows the provider selected for the lineup; a typed id that
// is no item selects none.
TEST_F(ReportsWindowTest, TheAuditIsOfTheSelectedProvider) {
  TForm1& window = OpenOnSamples();
  ShowReport(window, 2);
  const QString first_provider = window.Memo1->Text();
  QTest::keyClick(window.ProviderIds, Qt::Key_Down);
  ASSERT_EQ(window.ProviderIds->currentIndex(), 1);
  window.ShowReport->click();
  chanxref::LinesPane expected;
  chanxref::ShowView(chanxref::ViewId::Audit, expected, chanxref::ProviderContext(1));
  EXPECT_EQ(window.Memo1->Text(), PaneText(expected));
  EXPECT_NE(window.Memo1->Text(), first_provider);

  Type(window.ProviderIds, "100");
  window.ShowReport->click();
  chanxref::LinesPane none;
  chanxref::ShowView(chanxref::ViewId::Audit, none, chanxref::ProviderContext(-1));
  EXPECT_EQ(window.Memo1->Text(), PaneText(none));
  EXPECT_TRUE(watcher.boxes.empty());
}

// Without their files the reports refuse with the notice box, which names
// the files, and leave the pane.
TEST_F(ReportsWindowTest, ReportsWithoutTheirFilesShowTheNoticeAndLeaveThePane) {
  TForm1& window = Open();
  for (const ReportCase& report : kReports) {
    SCOPED_TRACE(report.entry);
    const std::size_t boxes_before = watcher.boxes.size();
    ShowReport(window, report.entry);
    chanxref::LinesPane expected;
    report.show(expected, -1);
    ASSERT_EQ(expected.notices.size(), 1u);
    ASSERT_EQ(watcher.boxes.size(), boxes_before + 1);
    const SeenBox& box = watcher.boxes.back();
    EXPECT_EQ(box.text, QString::fromStdString(expected.notices[0]));
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.title, QApplication::applicationName());
    EXPECT_EQ(window.Memo1->Text(), "Memo1");
  }
  ASSERT_EQ(watcher.boxes.size(), 4u);
  EXPECT_EQ(watcher.boxes[0].text,
            "You must first identify the Zap2It text file, the SiliconDust text file and the Sage scan file.");
  EXPECT_EQ(watcher.boxes[1].text, "You must first identify the SiliconDust text file and the Sage scan file.");
  EXPECT_EQ(watcher.boxes[2].text, "You must first identify the Zap2It text file and the Sage properties file.");
  EXPECT_EQ(watcher.boxes[3].text,
            "You must first identify the Zap2It text file, the Sage scan file and the Sage properties file.");
}

// The report list takes no typing: the keys move between its entries, and
// Show Report shows the one selected.
TEST_F(ReportsWindowTest, TheReportListIsAPlainList) {
  TForm1& window = OpenOnSamples();
  EXPECT_FALSE(window.ReportComboBox->isEditable());
  EXPECT_EQ(window.ReportComboBox->count(), 4);
  window.ReportComboBox->setFocus();
  QTest::keyClicks(window.ReportComboBox, "xyz");
  EXPECT_EQ(window.ReportComboBox->count(), 4);
  window.ReportComboBox->setCurrentIndex(0);
  QTest::keyClick(window.ReportComboBox, Qt::Key_Down);
  EXPECT_EQ(window.ReportComboBox->currentIndex(), 1);
  window.ShowReport->click();
  chanxref::LinesPane expected;
  chanxref::ShowView(chanxref::ViewId::ScanDiff, expected, {});
  EXPECT_EQ(window.Memo1->Text(), PaneText(expected));
  EXPECT_TRUE(watcher.boxes.empty());
}

// The clipboard gets UTF-8 CSV of what the pane shows: a field with a comma
// or a quote is quoted, Windows-1252 bytes are decoded. Nothing shown yet,
// or a view that refused, leaves the clipboard or the copied table as it was.
TEST_F(ReportsWindowTest, CopyAsCsvCopiesTheLastTableShown) {
  Write("Zap2It.txt", Zap2ItStation("101", "2.1", "Caf\xE9 \"A\",B") + Zap2ItStation("102", "4", "KNBC"));
  TForm1& window = Open();
  QGuiApplication::clipboard()->setText(kUntouched);
  window.CopyAsCsv->click();
  EXPECT_EQ(Clipboard(), kUntouched);

  window.ShowZap2It->click();
  window.CopyAsCsv->click();
  const QString zap2it = QString::fromUtf16(
      u"StaName,Channel,StnNum\r\n"
      u"\"Caf\u00E9 \"\"A\"\",B\",2.1,101\r\n"
      u"KNBC,4,102\r\n");
  EXPECT_EQ(Clipboard(), zap2it);

  window.ShowHDHR->click();
  ShowReport(window, 0);
  ASSERT_EQ(watcher.boxes.size(), 2u);
  QGuiApplication::clipboard()->setText(kUntouched);
  window.CopyAsCsv->click();
  EXPECT_EQ(Clipboard(), zap2it);
}

// The lineup's table is the one printed in sort order; after a view that
// failed halfway there is nothing to copy.
TEST_F(ReportsWindowTest, AnErrorLeavesNothingToCopy) {
  Write("Sage.properties", "epg/channel_lineups/100=101,abc;102,5;\n");
  TForm1& window = Open();
  window.ShowLineup->click();
  window.CopyAsCsv->click();
  EXPECT_EQ(Clipboard(), CsvOf(chanxref::ViewId::Lineup, 0));
  EXPECT_TRUE(Clipboard().contains(QStringLiteral("101,abc,")));

  window.SortComboBox->SelectFromCode(1);
  window.SortComboBoxChange();
  window.ShowLineup->click();
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
  QGuiApplication::clipboard()->setText(kUntouched);
  window.CopyAsCsv->click();
  EXPECT_EQ(Clipboard(), kUntouched);
}

// Copy Fix Line is enabled only while the fixes, with a line to paste, are
// what the pane shows, and copies that line. The fixes take the provider of
// the scan's device until one is picked in the list; loading the properties
// again forgets the pick.
TEST_F(ReportsWindowTest, CopyFixLineCopiesTheLineOfTheFixesShown) {
  TForm1& window = OpenOnSamples();
  EXPECT_FALSE(window.CopyFixLine->isEnabled());
  ShowReport(window, 3);
  chanxref::LinesPane expected;
  const std::optional<chanxref::Table> fixes =
      chanxref::ShowView(chanxref::ViewId::Fixes, expected, chanxref::ProviderContext(0));
  ASSERT_TRUE(fixes && fixes->fix_line);
  ASSERT_EQ(fixes->fix_line->rfind("epg/lineup_physical_overrides/1981238176869=", 0), 0u);
  EXPECT_EQ(window.Memo1->Text(), PaneText(expected));
  ASSERT_TRUE(window.CopyFixLine->isEnabled());
  QGuiApplication::clipboard()->setText(kUntouched);
  const QString summary = window.LoadSummary->FullText();
  window.CopyFixLine->click();
  EXPECT_EQ(Clipboard(), QString::fromStdString(*fixes->fix_line));
  // The status line says so, and, as this platform's clipboard goes with
  // the program, asks to keep it open; the next view brings the load
  // summary back.
  ASSERT_FALSE(ClipboardOutlivesProgram());
  EXPECT_EQ(window.LoadSummary->FullText(),
            "Copied the line for provider 1981238176869 (5 entries); keep chanxref open until you have pasted it.");
  EXPECT_EQ(window.LoadSummary->text(), window.LoadSummary->FullText());

  ShowReport(window, 0);
  EXPECT_FALSE(window.CopyFixLine->isEnabled());
  EXPECT_EQ(window.LoadSummary->FullText(), summary);

  QTest::keyClick(window.ProviderIds, Qt::Key_Down);
  ASSERT_EQ(window.ProviderIds->currentIndex(), 1);
  ShowReport(window, 3);
  EXPECT_TRUE(window.Memo1->Text().startsWith(QStringLiteral("Fixes for provider 100509 (")));
  EXPECT_TRUE(window.Memo1->Text().contains(QStringLiteral(": as chosen\n")));

  watcher.answers = {Choose(PathOf("Sage.properties"))};
  window.Button4->click();
  window.ShowReport->click();
  EXPECT_EQ(window.Memo1->Text(), PaneText(expected));
  EXPECT_TRUE(watcher.boxes.empty());
}

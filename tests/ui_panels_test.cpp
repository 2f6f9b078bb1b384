// The window's properties slot: the device and data source panels, the
// three drop-downs and the lineup view.

#include <QLabel>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/tables/lineup.h"
#include "core/view_list.h"
#include "tests/ui_window.h"
#include "ui/drop_down.h"
#include "ui/up_down.h"

namespace {

// Two providers, two data sources (the second lists unavailable stations)
// and three devices under two encoders.
const char* const kProperties =
    "# comment\n"
    "epg/channel_lineups/100472=101,2&702;102,4;103,5;\n"
    "epg/channel_lineups/100509=101,2;\n"
    "epg/lineup_overrides/100472=103,5-1;\n"
    "epg_data_sources/TWC-Analog/applied_service_level=1\n"
    "epg_data_sources/TWC-Analog/epg_name=Analog Guide\n"
    "epg_data_sources/TWC-Analog/provider_id=100509\n"
    "epg_data_sources/TWC-Digital/applied_service_level=2\n"
    "epg_data_sources/TWC-Digital/epg_name=Digital Guide\n"
    "epg_data_sources/TWC-Digital/provider_id=100472\n"
    "epg_data_sources/TWC-Digital/unavailable_stations=102,\n"
    "mmc/encoders/111/1/0/provider_id=100509\n"
    "mmc/encoders/111/1/0/tuning_mode=Cable\n"
    "mmc/encoders/111/1/0/tuning_plugin=Serial\n"
    "mmc/encoders/111/encoder_merit=5\n"
    "mmc/encoders/111/video_capture_device_name=Capture A\n"
    "mmc/encoders/111/video_capture_device_num=1\n"
    "mmc/encoders/222/1/0/provider_id=100472\n"
    "mmc/encoders/222/2/0/provider_id=100509\n"
    "mmc/encoders/222/encoder_merit=0\n"
    "mmc/encoders/222/video_capture_device_name=Tuner B\n"
    "mmc/encoders/222/video_capture_device_num=2\n";

// Builds the label text expected for device `number` from the core's own record: its name and
// number joined by " #", decoded through DecodeBytes as the window's texts are, so the test needs
// no literal for devices whose order it does not fix.
QString DeviceText(int number) {
  const chanxref::CaptureDevice& device = chanxref::Device(number);
  return DecodeBytes(device.DeviceName + " #" + device.DeviceNum);
}

}  // namespace

// Filled from code, a drop-down never selects by itself and sends nothing;
// a replaced item keeps its place.
TEST(DropDownTest, FollowingAListNeverSelectsOrSendsChange) {
  DropDown drop_down(nullptr);
  int changes = 0;
  // Every call below comes from code, so the counter must still read zero at the end; one emitted
  // Change anywhere fails the test.
  QObject::connect(&drop_down, &DropDown::Change, [&changes] { ++changes; });
  // Text is typed before any item exists, so the appends that follow must neither select the first
  // item nor overwrite the field.
  drop_down.lineEdit()->setText("typed");
  drop_down.Appended("a/");
  drop_down.Appended("b/");
  EXPECT_EQ(drop_down.currentIndex(), -1);
  EXPECT_EQ(drop_down.currentText(), "typed");
  // Replacing item 0 changes only its text: the order stays "a" then "b/", and ItemBytes hands
  // back the same bytes.
  drop_down.Replaced(0, "a");
  EXPECT_EQ(Items(&drop_down), QStringList({"a", "b/"}));
  EXPECT_EQ(drop_down.ItemBytes(0), "a");
  drop_down.SelectFromCode(1);
  EXPECT_EQ(drop_down.currentText(), "b/");
  // Index 5 is past the two items, so the selection is cleared rather than left on item 1.
  drop_down.SelectFromCode(5);
  EXPECT_EQ(drop_down.currentIndex(), -1);
  // Item 0 is selected first so that Cleared is seen to drop a real selection as well as the
  // items, leaving an empty field.
  drop_down.SelectFromCode(0);
  drop_down.Cleared();
  EXPECT_EQ(drop_down.count(), 0);
  EXPECT_EQ(drop_down.currentIndex(), -1);
  EXPECT_EQ(drop_down.currentText(), "");
  EXPECT_EQ(changes, 0);
}

// Fixture whose OpenWithProperties writes kProperties as Sage.properties before opening, so the
// window finds and loads that file on start.
class PanelsTest : public WindowTest {
 protected:
  TForm1& OpenWithProperties() {
    Write("Sage.properties", kProperties);
    return Open();
  }
};

// With kProperties both drop-downs list their entries in sorted order and select entry 0, so the
// data source panel shows TWC-Analog and the device panel shows device 1, encoder 111 with number
// 1.
TEST_F(PanelsTest, APropertiesLoadFillsTheDropDownsAndSelectsTheFirstEntries) {
  TForm1& window = OpenWithProperties();
  EXPECT_EQ(window.SagePropertiesEdit->text(), "Sage.properties");
  EXPECT_EQ(Items(window.ProviderIds), QStringList({"100472", "100509"}));
  EXPECT_EQ(Items(window.DataSources), QStringList({"TWC-Analog", "TWC-Digital"}));
  EXPECT_EQ(window.ProviderIds->currentIndex(), 0);
  EXPECT_EQ(window.ProviderIds->currentText(), "100472");
  EXPECT_EQ(window.DataSources->currentIndex(), 0);
  EXPECT_EQ(window.DataSources->currentText(), "TWC-Analog");
  EXPECT_EQ(window.Ds_ServiceLevel->text(), "1");
  EXPECT_EQ(window.Ds_EpgName->text(), "Analog Guide");
  EXPECT_EQ(window.Ds_ProviderId->text(), "100509");
  // The selector's range is the core's device count: three here, one under encoder 111 and two
  // under encoder 222.
  EXPECT_EQ(window.DeviceUpDown->Max(), chanxref::DeviceCount);
  EXPECT_EQ(window.DeviceUpDown->Position(), 1);
  EXPECT_EQ(window.DeviceName->text(), "Capture A #1");
  EXPECT_EQ(window.ProviderId->text(), "100509");
  EXPECT_EQ(window.TuningMode->text(), "Cable");
  EXPECT_EQ(window.TuningPlugin->text(), "Serial");
  EXPECT_EQ(window.EncoderMerit->text(), "5");
  // No message box may appear during a good load.
  EXPECT_TRUE(watcher.boxes.empty());
}

// Trace: two right clicks go 1→2→3; a third at the maximum stays on 3 and emits no Click (2). The
// Left key moves to 2 and counts (3); three left clicks reach 1 once and then stop at the minimum,
// so the total is 4.
TEST_F(PanelsTest, TheArrowsStepThroughTheDevicesWithoutWrappingAround) {
  TForm1& window = OpenWithProperties();
  // The trace below depends on exactly three devices.
  ASSERT_EQ(chanxref::DeviceCount, 3);
  int clicks = 0;
  QObject::connect(window.DeviceUpDown, &UpDownSelector::Click, [&clicks] { ++clicks; });
  window.DeviceUpDown->RightArrow()->click();
  window.DeviceUpDown->RightArrow()->click();
  EXPECT_EQ(window.DeviceUpDown->Position(), 3);
  EXPECT_EQ(window.DeviceName->text(), DeviceText(3));
  EXPECT_EQ(window.ProviderId->text(), QString::fromStdString(chanxref::Device(3).ProviderId));
  window.DeviceUpDown->RightArrow()->click();
  EXPECT_EQ(window.DeviceUpDown->Position(), 3);
  EXPECT_EQ(clicks, 2);
  QTest::keyClick(window.DeviceUpDown, Qt::Key_Left);
  EXPECT_EQ(window.DeviceUpDown->Position(), 2);
  EXPECT_EQ(window.DeviceName->text(), DeviceText(2));
  for (int i = 0; i < 3; ++i) window.DeviceUpDown->LeftArrow()->click();
  EXPECT_EQ(window.DeviceUpDown->Position(), 1);
  EXPECT_EQ(clicks, 4);
}

// Starting on device 3 and data source 1 shows that a smaller file resets both: the selector
// clamps to its new maximum of 1 and the data sources go back to entry 0.
TEST_F(PanelsTest, ALoadWithFewerDevicesMovesTheSelectorToTheLastOne) {
  TForm1& window = OpenWithProperties();
  window.DeviceUpDown->RightArrow()->click();
  window.DeviceUpDown->RightArrow()->click();
  Write("other.properties",
        "epg_data_sources/Only/epg_name=Only Guide\n"
        "mmc/encoders/9/1/0/provider_id=7\n"
        "mmc/encoders/9/video_capture_device_name=Solo\n");
  window.DataSources->SelectFromCode(1);
  // The file dialog that Button4 opens is answered from this queue with the other file's path.
  watcher.answers = {Choose(PathOf("other.properties"))};
  window.Button4->click();
  EXPECT_EQ(window.SagePropertiesEdit->text(), PathOf("other.properties"));
  EXPECT_EQ(window.DeviceUpDown->Max(), 1);
  EXPECT_EQ(window.DeviceUpDown->Position(), 1);
  // The file has no device number, so only " #" follows the name.
  EXPECT_EQ(window.DeviceName->text(), "Solo #");
  EXPECT_EQ(Items(window.DataSources), QStringList({"Only"}));
  EXPECT_EQ(window.DataSources->currentIndex(), 0);
  EXPECT_EQ(window.Ds_EpgName->text(), "Only Guide");
  EXPECT_EQ(window.Ds_ServiceLevel->text(), "");
  // Without lineup keys the provider list is empty and has no selection.
  EXPECT_EQ(window.ProviderIds->count(), 0);
  EXPECT_EQ(window.ProviderIds->currentIndex(), -1);
}

// A file without encoders still gives one device, whose name and number are empty, so the label
// reads " #" and the other texts are blank.
TEST_F(PanelsTest, ALoadWithoutDevicesShowsAnEmptyDevice) {
  Write("Sage.properties", "epg/channel_lineups/100=101,2;\n");
  TForm1& window = Open();
  EXPECT_EQ(window.DeviceUpDown->Max(), 1);
  EXPECT_EQ(window.DeviceName->text(), " #");
  for (QLabel* text : {window.ProviderId, window.TuningMode, window.TuningPlugin, window.EncoderMerit}) {
    EXPECT_EQ(text->text(), "");
  }
  // No data source: nothing selected, and the three texts are empty.
  EXPECT_EQ(window.DataSources->currentIndex(), -1);
  EXPECT_EQ(window.Ds_EpgName->text(), "");
}

// Down moves to TWC-Digital and its three texts are shown. Typed text then selects only an item
// with exactly the same text, and Return never adds one: the count stays 2.
TEST_F(PanelsTest, PickingOrTypingADataSourceShowsItsSlot) {
  TForm1& window = OpenWithProperties();
  QTest::keyClick(window.DataSources, Qt::Key_Down);
  EXPECT_EQ(window.DataSources->currentIndex(), 1);
  EXPECT_EQ(window.Ds_EpgName->text(), "Digital Guide");
  EXPECT_EQ(window.Ds_ServiceLevel->text(), "2");
  EXPECT_EQ(window.Ds_ProviderId->text(), "100472");

  // Another letter case is not the item's text: nothing is selected.
  Type(window.DataSources, "twc-analog");
  EXPECT_EQ(window.DataSources->currentIndex(), -1);
  EXPECT_EQ(window.DataSources->currentText(), "twc-analog");
  EXPECT_EQ(window.Ds_EpgName->text(), "");
  EXPECT_EQ(window.Ds_ServiceLevel->text(), "");

  Type(window.DataSources, "TWC-Analog");
  EXPECT_EQ(window.DataSources->currentIndex(), 0);
  EXPECT_EQ(window.Ds_EpgName->text(), "Analog Guide");

  // Enter neither selects an item that matches only ignoring case, nor adds
  // the typed text as an item.
  Type(window.DataSources, "twc-digital");
  QTest::keyClick(window.DataSources->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(window.DataSources->currentIndex(), -1);
  EXPECT_EQ(window.DataSources->currentText(), "twc-digital");
  Type(window.DataSources, "New Source");
  QTest::keyClick(window.DataSources->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(window.DataSources->count(), 2);
  EXPECT_EQ(window.DataSources->currentIndex(), -1);
  EXPECT_EQ(window.DataSources->currentText(), "New Source");
  EXPECT_TRUE(watcher.boxes.empty());
}

// The column follows both a pick and an edit. "Avail" is item 4, while the bare text "Channel"
// selects no item and gives -1. Appending a space at the end of the field gives 6.
TEST_F(PanelsTest, TheSortDropDownSetsTheSortColumnOnPickAndOnEdit) {
  TForm1& window = OpenWithProperties();
  EXPECT_EQ(chanxref::SortColumn, 0);
  QTest::keyClick(window.SortComboBox, Qt::Key_Down);
  EXPECT_EQ(chanxref::SortColumn, 1);
  Type(window.SortComboBox, "Avail");
  EXPECT_EQ(chanxref::SortColumn, 4);
  Type(window.SortComboBox, "Channel");
  EXPECT_EQ(chanxref::SortColumn, -1);
  // The cursor goes to the end without selecting, so the space is added to the text and does not
  // replace it.
  window.SortComboBox->lineEdit()->end(false);
  QTest::keyClick(window.SortComboBox->lineEdit(), Qt::Key_Space);
  EXPECT_EQ(chanxref::SortColumn, 6);
  // A new properties file leaves the sort column alone.
  watcher.answers = {Choose(PathOf("Sage.properties"))};
  window.Button4->click();
  EXPECT_EQ(chanxref::SortColumn, 6);
}

// The field is narrower than "Phy-Override": a picked item shows its
// beginning; typing keeps the cursor where the typing left it.
TEST_F(PanelsTest, TheSortDropDownShowsTheBeginningOfItsItem) {
  // The width assertion guards the premise. If the field could show all of "Phy-Override", the
  // scroll checks below would pass trivially.
  TForm1& window = OpenWithProperties();
  QLineEdit* field = window.SortComboBox->lineEdit();
  ASSERT_GT(field->fontMetrics().horizontalAdvance(QStringLiteral("Phy-Override")), field->width());
  // Three Down presses reach index 3, "Phy-Override"; a picked item puts the cursor at 0 and
  // scrolls the field to the start of the text.
  for (int i = 0; i < 3; ++i) QTest::keyClick(window.SortComboBox, Qt::Key_Down);
  EXPECT_EQ(window.SortComboBox->currentText(), "Phy-Override");
  EXPECT_EQ(field->cursorPosition(), 0);
  EXPECT_LT(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), field->width() / 2);  // scrolled to the start
  // Typing leaves the cursor after the three typed letters. A later SelectFromCode puts it back at
  // 0.
  Type(window.SortComboBox, "Sta");
  EXPECT_EQ(field->cursorPosition(), 3);
  window.SortComboBox->SelectFromCode(5);
  EXPECT_EQ(window.SortComboBox->currentText(), "Sta Name");
  EXPECT_EQ(field->cursorPosition(), 0);
}

// For each sort column the pane must equal the core's lineup for provider 100472.
// SortComboBoxChange is called by hand because SelectFromCode sends no Change. The five lines are
// two header lines plus the lineup's three stations 101, 102 and 103.
TEST_F(PanelsTest, ShowLineupPrintsTheSelectedProviderSortedOnTheChosenColumn) {
  Write("Zap2It.txt", Zap2ItStation("101", "2", "KABC") + Zap2ItStation("103", "5", "KTLA"));
  TForm1& window = OpenWithProperties();
  for (int column : {0, 2, 4}) {
    window.SortComboBox->SelectFromCode(column);
    window.SortComboBoxChange();
    window.ShowLineup->click();
    chanxref::LinesPane expected;
    chanxref::ShowView(chanxref::ViewId::Lineup, expected, {0, "100472", 2});
    EXPECT_EQ(window.Memo1->Text(), PaneText(expected)) << "column " << column;
    EXPECT_EQ(expected.lines.size(), 5u);
  }
  // The second provider, picked from the list.
  QTest::keyClick(window.ProviderIds, Qt::Key_Down);
  window.ShowLineup->click();
  chanxref::LinesPane expected;
  // Provider 100509 lists only station 101: two headers plus one line gives three.
  chanxref::ShowView(chanxref::ViewId::Lineup, expected, {1, "100509", 2});
  EXPECT_EQ(window.Memo1->Text(), PaneText(expected));
  EXPECT_EQ(expected.lines.size(), 3u);

  // A typed provider id that is no item selects none: headers alone.
  Type(window.ProviderIds, "100");
  window.ShowLineup->click();
  EXPECT_EQ(PaneLines(window).size(), 2);
  EXPECT_TRUE(watcher.boxes.empty());
}

// "abc" is a channel that cannot be read as an integer, and sorting on column 1 meets it. The
// error box appears, and the pane keeps only the headers.
TEST_F(PanelsTest, ALineupConversionErrorShowsTheErrorBoxOverTheHeaders) {
  Write("Sage.properties", "epg/channel_lineups/100=101,abc;102,5;\n");
  TForm1& window = Open();
  window.SortComboBox->SelectFromCode(1);
  window.SortComboBoxChange();
  window.ShowLineup->click();
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "'abc' is not a valid integer value.");
  EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
  const QString headers =
      "  StnNum  Lineup  Override Phy-Override Avail Sta Name Channel\n"
      "--------- ------- -------- ------------ ----- -------- -------";
  EXPECT_EQ(watcher.boxes[0].pane, headers);
  EXPECT_EQ(window.Memo1->Text(), headers);
  // The window goes on.
  window.SortComboBox->SelectFromCode(-1);
  window.SortComboBoxChange();
  window.ShowLineup->click();
  EXPECT_EQ(PaneLines(window).size(), 4);
  EXPECT_EQ(watcher.boxes.size(), 1u);
}

// After a failed open the reader has emptied its lists: the drop-downs are
// empty with nothing selected, and the panels keep their texts.
TEST_F(PanelsTest, APropertiesErrorEmptiesTheDropDownsAndKeepsThePanels) {
  TForm1& window = OpenWithProperties();
  // A named pipe is not a regular file, so the load fails with that message. The reader's lists
  // end up empty, and the panels, the path field and the loaded flag stay as the first load set
  // them.
  chanxref::test::MakeFifo("pipe");
  watcher.answers = {Choose(PathOf("pipe"))};
  window.Button4->click();
  ASSERT_EQ(watcher.boxes.size(), 1u);
  EXPECT_EQ(watcher.boxes[0].text, "Not a regular file.");
  EXPECT_EQ(window.ProviderIds->count(), 0);
  EXPECT_EQ(window.ProviderIds->currentIndex(), -1);
  EXPECT_EQ(window.ProviderIds->currentText(), "");
  EXPECT_EQ(window.DataSources->count(), 0);
  EXPECT_EQ(window.Ds_EpgName->text(), "Analog Guide");
  EXPECT_EQ(window.DeviceName->text(), "Capture A #1");
  EXPECT_EQ(window.SagePropertiesEdit->text(), "Sage.properties");
  EXPECT_TRUE(chanxref::SagePropertiesLoaded);
}

// Markup, ampersands and code-page bytes are shown as the characters they
// are, never interpreted. (A "/" would split the property keys and values.)
TEST_F(PanelsTest, LoadedTextsShowAsPlainWindows1252Text) {
  // \xE9 and \x80 are single Windows-1252 bytes; the expected texts below give the characters they
  // must become.
  Write("Sage.properties",
        "epg_data_sources/<i>Caf\xE9<i>/epg_name=A&&B \x80\n"
        "mmc/encoders/1/1/0/provider_id=5\n"
        "mmc/encoders/1/video_capture_device_name=<b>x<b>\n"
        "mmc/encoders/1/video_capture_device_num=&1\n");
  TForm1& window = Open();
  // The name, " #" and the number join without interpretation: no bold from <b>, and no mnemonic
  // from &.
  EXPECT_EQ(window.DeviceName->text(), "<b>x<b> #&1");
  EXPECT_EQ(window.DeviceName->textFormat(), Qt::PlainText);
  // The label is at least as wide as its text needs, so nothing is cut off.
  EXPECT_GE(window.DeviceName->width(), window.DeviceName->sizeHint().width());
  EXPECT_EQ(Items(window.DataSources), QStringList{QString::fromUtf16(u"<i>Caf\u00E9<i>")});
  // The item shows the decoded text, but ItemBytes keeps the file's raw bytes.
  EXPECT_EQ(window.DataSources->ItemBytes(0), "<i>Caf\xE9<i>");
  EXPECT_EQ(window.Ds_EpgName->text(), QString::fromUtf16(u"A&&B \u20AC"));
}

#include "ui/Unit1.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <algorithm>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/errors.h"
#include "core/tables/lineup.h"
#include "core/loading/command_line.h"
#include "core/loading/fetched_load.h"
#include "core/loading/load_summary.h"
#include "core/loading/loading.h"
#include "core/text/name_list.h"
#include "core/loading/slot_list.h"
#include "core/state/state.h"
#include "core/tuner/channel_maps.h"
#include "ui/cp1252.h"
#include "ui/drop_down.h"
#include "ui/fix_line_copy.h"
#include "ui/memo_view.h"
#include "ui/message_boxes.h"
#include "ui/screen_room.h"
#include "ui/status_line.h"
#include "ui/table_window.h"
#include "ui/tuner_dialog.h"
#include "ui/up_down.h"

TForm1* Form1 = nullptr;

namespace {

// The window's outer rectangle is 1127 x 873 at 159, 114. Qt sizes the
// client area, so this is that rectangle less a classic frame: 4 pixels of
// border on each side and a 19-pixel caption.
constexpr int kLeft = 159;
constexpr int kTop = 114;
constexpr int kClientWidth = 1127 - 2 * 4;
constexpr int kClientHeight = 873 - 2 * 4 - 19;

// Memo1 on the form, and the room the form leaves right of it and below it
// (for the status line) whatever the window's size.
constexpr int kPaneLeft = 408;
constexpr int kPaneTop = 16;
constexpr int kPaneRightMargin = kClientWidth - (408 + 681);
constexpr int kPaneBottomMargin = kClientHeight - (16 + 769);
constexpr int kStatusGap = 4;
constexpr int kStatusHeight = 56;

// The smallest window: the controls left of the pane (down to the data
// source panel's texts, 585 pixels, and the form's margin under them), and
// a pane of 30 columns and a few rows.
constexpr int kMinPaneWidth = 30 * 8 + 20;
constexpr int kMinClientWidth = kPaneLeft + kMinPaneWidth + kPaneRightMargin;
constexpr int kMinClientHeight = 585 + 16;

QFont FormFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

// Liberation Mono has the metrics of Courier New, so the tables line up.
QFont MemoFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  return font;
}

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QLatin1String(name));
  control->setGeometry(left, top, width, height);
  return control;
}

// Labels and static texts show their whole text: one grows to fit a longer
// text (the fallback fonts are a little wider than the form's own), but
// never shrinks below its size on the form.
void FitWidth(QLabel* label) {
  const int width = std::max(label->width(), label->sizeHint().width());
  if (width != label->width()) label->resize(width, label->height());
}

QLabel* MakeLabel(QWidget* form, const char* name, int left, int top, int width, int height,
                  const char* caption) {
  auto* label = new QLabel(QString::fromLatin1(caption), form);
  label->setTextFormat(Qt::PlainText);
  Place(label, name, left, top, width, height);
  FitWidth(label);
  return label;
}

QLineEdit* MakeEdit(QWidget* form, const char* name, int left, int top) {
  return Place(new QLineEdit(QStringLiteral("File Not Found"), form), name, left, top, 281, 21);
}

void SetStaticText(QLabel* label, const std::string& bytes) {
  label->setText(DecodeBytes(bytes));
  FitWidth(label);
}

// The dialog filters of a browse button's tag, written as Qt's name
// filters: the description, then the file-name pattern in parentheses (the
// dialog shows only the description).
QStringList DialogFilters(int tag) {
  QStringList filters;
  for (const std::string_view filter : chanxref::DialogFilters(tag)) {
    filters.append(QString::fromLatin1(filter.data(), static_cast<qsizetype>(filter.size())));
  }
  return filters;
}

// The views the report drop-down offers, in list order.
std::vector<chanxref::ViewId> Reports() {
  std::vector<chanxref::ViewId> reports;
  for (const chanxref::ViewInfo& view : chanxref::Views()) {
    if (view.report) reports.push_back(view.id);
  }
  return reports;
}

// The button that shows a view.
QPushButton* ViewButton(QWidget* form, chanxref::ViewId view) {
  return new QPushButton(QStringLiteral("Show ") + QString::fromLatin1(chanxref::View(view).caption), form);
}

}  // namespace

TForm1::TForm1(WindowArgs args) : Memo1(new MemoView(this)), pane_(Memo1), args_(std::move(args)) {
  // Qt's file dialog keeps its folder and history in the user's settings
  // and reads them back in the next run; the program keeps no settings, so
  // they go nowhere.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
  SetUpForm();
  CreateLabels();
  CreateControls();
  FitToScreen();
  LayOutPane();
  OrderTabs();
  ConnectHandlers();
  FollowLists();

  Form1 = this;
  ShowLoadSummary();
  FormCreate();
}

void TForm1::SetUpForm() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  move(kLeft, kTop);
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kMinClientWidth, kMinClientHeight);
  setFont(FormFont());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);
}

void TForm1::CreateLabels() {
  Label1 = MakeLabel(this, "Label1", 16, 8, 77, 13, "Zap2It Text File:");
  Label2 = MakeLabel(this, "Label2", 16, 56, 99, 13, "SiliconDust Text File:");
  Label3 = MakeLabel(this, "Label3", 16, 104, 62, 13, "Sage frq File:");
  Label9 = MakeLabel(this, "Label9", 16, 152, 97, 13, "Sage Properties File:");
  Label6 = MakeLabel(this, "Label6", 16, 312, 37, 13, "Device:");
  Label4 = MakeLabel(this, "Label4", 16, 360, 56, 13, "Provider ID:");
  TmLable = MakeLabel(this, "TmLable", 16, 376, 66, 13, "Tuning Mode:");
  Label7 = MakeLabel(this, "Label7", 16, 392, 68, 13, "Tuning Plugin:");
  Label8 = MakeLabel(this, "Label8", 16, 408, 69, 13, "Encoder Merit:");
  Label5 = MakeLabel(this, "Label5", 16, 440, 56, 13, "Provider ID:");
  Label10 = MakeLabel(this, "Label10", 16, 496, 63, 13, "Data Source:");
  Label14 = MakeLabel(this, "Label14", 208, 490, 37, 13, "Sort on:");
  Label11 = MakeLabel(this, "Label11", 24, 536, 68, 13, "Service Level:");
  Label12 = MakeLabel(this, "Label12", 24, 552, 56, 13, "EPG Name:");
  Label13 = MakeLabel(this, "Label13", 24, 568, 56, 13, "Provider ID:");
}

void TForm1::CreateControls() {
  ShowZap2It = Place(ViewButton(this, chanxref::ViewId::Zap2It), "ShowZap2It", 16, 208, 145, 25);
  Place(Memo1, "Memo1", 408, 16, 681, 769);
  Memo1->setFont(MemoFont());
  Memo1->SetLines({"Memo1"});
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ShowHDHR = Place(ViewButton(this, chanxref::ViewId::SiliconDust), "ShowHDHR", 16, 240, 145, 25);
  ShowRemap = Place(ViewButton(this, chanxref::ViewId::Remap), "ShowRemap", 208, 224, 145, 25);
  Zap2ItEdit = MakeEdit(this, "Zap2ItEdit", 16, 24);
  Button1 = Place(new TagButton(QStringLiteral("..."), chanxref::kZap2ItSlot, this), "Button1", 304, 24, 33, 20);
  SiliconDustEdit = MakeEdit(this, "SiliconDustEdit", 16, 72);
  Button2 = Place(new TagButton(QStringLiteral("..."), chanxref::kSiliconDustSlot, this), "Button2", 304, 72, 33, 20);
  // Beside the browse button, short of the pane at 408.
  FromTuner = Place(new QPushButton(QStringLiteral("From Tuner..."), this), "FromTuner", 341, 72, 64, 20);
  SageScanEdit = MakeEdit(this, "SageScanEdit", 16, 120);
  Button3 = Place(new TagButton(QStringLiteral("..."), chanxref::kSageScanSlot, this), "Button3", 304, 120, 33, 20);
  DeviceUpDown = Place(new UpDownSelector(this), "DeviceUpDown", 64, 308, 41, 17);
  DeviceName = MakeLabel(this, "DeviceName", 16, 336, 101, 17, "");
  TuningMode = MakeLabel(this, "TuningMode", 88, 376, 67, 17, "");
  TuningPlugin = MakeLabel(this, "TuningPlugin", 88, 392, 69, 17, "");
  EncoderMerit = MakeLabel(this, "EncoderMerit", 88, 408, 73, 17, "");
  SagePropertiesEdit = MakeEdit(this, "SagePropertiesEdit", 16, 168);
  Button4 = Place(new TagButton(QStringLiteral("..."), chanxref::kSagePropertiesSlot, this), "Button4", 304, 168, 33, 20);
  ProviderId = MakeLabel(this, "ProviderId", 80, 360, 57, 17, "");
  ProviderIds = Place(new DropDown(this), "ProviderIds", 16, 456, 169, 21);
  DataSources = Place(new DropDown(this), "DataSources", 16, 512, 169, 21);
  Ds_ServiceLevel = MakeLabel(this, "Ds_ServiceLevel", 99, 536, 69, 17, "");
  Ds_EpgName = MakeLabel(this, "Ds_EpgName", 99, 552, 57, 17, "");
  Ds_ProviderId = MakeLabel(this, "Ds_ProviderId", 99, 568, 57, 17, "");
  ShowLineup = Place(ViewButton(this, chanxref::ViewId::Lineup), "ShowLineup", 208, 456, 145, 25);
  SortComboBox = Place(new DropDown(this), "SortComboBox", 248, 488, 73, 21);
  for (const std::string& entry : chanxref::SortEntries()) SortComboBox->Appended(entry);
  // The reports sit in the free space below ShowRemap, clear of the device
  // panel's texts, which grow to the right with long device names.
  Label15 = MakeLabel(this, "Label15", 208, 258, 37, 13, "Report:");
  ReportComboBox = Place(new QComboBox(this), "ReportComboBox", 248, 256, 125, 21);
  for (const chanxref::ViewId report : Reports()) {
    ReportComboBox->addItem(QString::fromLatin1(chanxref::View(report).caption));
  }
  ReportComboBox->setCurrentIndex(0);
  ShowReport = Place(new QPushButton(QStringLiteral("Show Report"), this), "ShowReport", 208, 284, 80, 25);
  CopyAsCsv = Place(new QPushButton(QStringLiteral("Copy as CSV"), this), "CopyAsCsv", 293, 284, 80, 25);
  // Under the report buttons and above the device panel's texts.
  OpenAsTable = Place(new QPushButton(QStringLiteral("Open as Table"), this), "OpenAsTable", 208, 313, 80, 21);
  CopyFixLine = Place(new QPushButton(QStringLiteral("Copy Fix Line"), this), "CopyFixLine", 293, 313, 80, 21);
  CopyFixLine->setEnabled(false);
  // The load summary: one line per file slot, in the free space below the
  // pane, which ends at 785.
  LoadSummary = Place(new StatusLine(this), "LoadSummary", 408, 789, 681, 56);
}

void TForm1::FitToScreen() {
  const QRect form(kLeft, kTop, 1127, 873);
  const QScreen* screen = QGuiApplication::screenAt(form.topLeft());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  if (available.contains(form)) return;
  const QSize room = ClientRoom(available);
  const QSize client(std::max(kMinClientWidth, std::min(kClientWidth, room.width())),
                     std::max(kMinClientHeight, std::min(kClientHeight, room.height())));
  move(PlaceInside(available, form.topLeft(), client));
  resize(client);
}

void TForm1::LayOutPane() {
  Memo1->setGeometry(kPaneLeft, kPaneTop, std::max(kMinPaneWidth, width() - kPaneLeft - kPaneRightMargin),
                     std::max(0, height() - kPaneTop - kPaneBottomMargin));
  LoadSummary->setGeometry(kPaneLeft, Memo1->geometry().bottom() + 1 + kStatusGap, Memo1->width(), kStatusHeight);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutPane();
}

void TForm1::OrderTabs() {
  QWidget* tab_order[] = {ShowZap2It,   Memo1,           ShowHDHR, ShowRemap,    Zap2ItEdit,
                          Button1,      SiliconDustEdit, Button2, FromTuner, SageScanEdit, Button3,
                          DeviceUpDown, SagePropertiesEdit, Button4, ProviderIds, DataSources,
                          ShowLineup,   SortComboBox, ReportComboBox, ShowReport,   CopyAsCsv,
                          OpenAsTable,  CopyFixLine};
  for (std::size_t i = 1; i < std::size(tab_order); ++i) setTabOrder(tab_order[i - 1], tab_order[i]);
  ShowZap2It->setFocus();
  // A focused push button takes Enter as well as Space.
  for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) button->setAutoDefault(true);
}

void TForm1::ConnectHandlers() {
  connect(ShowZap2It, &QPushButton::clicked, this, &TForm1::ShowZap2ItClick);
  connect(ShowHDHR, &QPushButton::clicked, this, &TForm1::ShowHDHRClick);
  connect(ShowRemap, &QPushButton::clicked, this, &TForm1::ShowRemapClick);
  connect(ShowLineup, &QPushButton::clicked, this, &TForm1::ShowLineupClick);
  for (TagButton* button : {Button1, Button2, Button3, Button4}) {
    connect(button, &QPushButton::clicked, this, [this, button] { Button1Click(button); });
  }
  connect(FromTuner, &QPushButton::clicked, this, &TForm1::FromTunerClick);
  connect(DeviceUpDown, &UpDownSelector::Click, this, &TForm1::DeviceUpDownClick);
  connect(DataSources, &DropDown::Change, this, &TForm1::DataSourcesChange);
  connect(SortComboBox, &DropDown::Change, this, &TForm1::SortComboBoxChange);
  connect(ShowReport, &QPushButton::clicked, this, &TForm1::ShowReportClick);
  connect(CopyAsCsv, &QPushButton::clicked, this, &TForm1::CopyAsCsvClick);
  connect(OpenAsTable, &QPushButton::clicked, this, &TForm1::OpenAsTableClick);
  connect(CopyFixLine, &QPushButton::clicked, this, &TForm1::CopyFixLineClick);
  connect(LoadSummary, &StatusLine::Clicked, this, &TForm1::LoadSummaryClick);
  connect(ProviderIds, &DropDown::Change, this, [this] { provider_picked_ = true; });
}

void TForm1::FollowLists() {
  // The properties reader fills the two lists; the drop-downs follow them.
  for (const std::string& name : chanxref::ProviderList.Entries()) ProviderIds->Appended(name);
  for (const std::string& name : chanxref::DataSourceList.Entries()) DataSources->Appended(name);
  chanxref::ProviderList.SetObserver(ProviderIds);
  chanxref::DataSourceList.SetObserver(DataSources);
}

TForm1::~TForm1() {
  FormDestroy();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate() {
  // A dialog without a folder of its own opens in the folder of the default
  // files: the working directory unless the command line named another.
  const std::string& dir = args_.dir;
  dialog_folder_ = QDir(QFile::decodeName(QByteArray::fromStdString(dir))).absolutePath();
  Guarded([this] {
    SortComboBox->SelectFromCode(0);
    chanxref::SortColumn = 0;
  });
  // An error in one load is shown and start-up goes on with the next.
  std::vector<chanxref::StartupFile> files;
  Guarded([&files, &dir] { files = chanxref::StartupFiles(dir.empty() ? "." : dir); });
  for (const chanxref::StartupFile& file : files) {
    const std::string path = chanxref::InFolder(dir, file.name);
    Guarded([this, &file, &path] { ShowLoad(file.tag, path, chanxref::LoadStartupFile(file, path)); });
  }
  // Then the files the command line names, each as a browse, and the
  // tuners it names, each fetched as "From Tuner..." would.
  chanxref::ChosenChannelMap = args_.channel_map;
  for (const auto& load : args_.loads) {
    Guarded([this, &load] {
      if (load.first != chanxref::kTunerLoad) return LoadIntoSlot(load.first, load.second);
      chanxref::FetchIntoSlot(load.second, args_.save);
      ShowLoad(chanxref::kSiliconDustSlot, chanxref::SlotLoads[chanxref::kSiliconDustSlot].name, true);
    });
  }
  // The lineup's station list starts empty with the window.
  chanxref::StationList.Clear();
}

// Everything loaded goes with the window; the lists' observers are the
// window's drop-downs, so they are detached with it.
void TForm1::FormDestroy() { chanxref::ResetState(); }

void TForm1::Button1Click(const TagButton* sender) {
  Guarded([this, sender] {
    if (OpenDialog1 == nullptr) CreateOpenDialog();
    OpenDialog1->setNameFilters(DialogFilters(sender->Tag));
    if (!last_chosen_.isEmpty()) OpenDialog1->selectFile(last_chosen_);
    if (OpenDialog1->exec() != QDialog::Accepted) return;
    const QStringList chosen = OpenDialog1->selectedFiles();
    if (chosen.isEmpty()) return;
    last_chosen_ = chosen.first();
    LoadIntoSlot(sender->Tag, QFile::encodeName(last_chosen_).toStdString());
  });
}

// The dialog is window-modal but not blocking: the window goes on painting
// while a fetch runs. Each list fetched loads at once, as a browse would.
void TForm1::FromTunerClick() {
  if (tuner_dialog_ == nullptr) {
    tuner_dialog_ = new TunerDialog(this, [this](const chanxref::FetchedList& fetched) {
      Guarded([this, &fetched] {
        chanxref::LoadFetchedList(fetched);
        ShowLoad(chanxref::kSiliconDustSlot, fetched.Name(), true);
      });
    });
    tuner_dialog_->setAttribute(Qt::WA_DeleteOnClose);
  }
  tuner_dialog_->open();
}

// Made at the first browse: a file dialog costs more to build than the
// rest of the window.
void TForm1::CreateOpenDialog() {
  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
  OpenDialog1->setOption(QFileDialog::HideNameFilterDetails);
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setFileMode(QFileDialog::AnyFile);
  OpenDialog1->setFilter(OpenDialog1->filter() & ~QDir::CaseSensitive);
  OpenDialog1->setSizeGripEnabled(true);
  OpenDialog1->setDirectory(dialog_folder_);
}

void TForm1::ShowZap2ItClick() { ShowTableView(chanxref::ViewId::Zap2It); }

void TForm1::ShowHDHRClick() { ShowTableView(chanxref::ViewId::SiliconDust); }

void TForm1::ShowRemapClick() { ShowTableView(chanxref::ViewId::Remap); }

// ProviderIds follows ProviderList, so the lineup and the audit take the
// selected provider's id from the list by its position.
void TForm1::ShowLineupClick() { ShowTableView(chanxref::ViewId::Lineup); }

void TForm1::ShowReportClick() {
  const int selected = ReportComboBox->currentIndex();
  const std::vector<chanxref::ViewId> reports = Reports();
  if (selected < 0 || selected >= static_cast<int>(reports.size())) return;
  ShowTableView(reports[static_cast<std::size_t>(selected)]);
}

// Before any table has been shown, and after a view that failed, there is
// nothing to copy and the clipboard keeps what it holds.
void TForm1::CopyAsCsvClick() {
  Guarded([this] {
    if (last_table_) QGuiApplication::clipboard()->setText(QString::fromUtf8(chanxref::CsvText(*last_table_)));
  });
}

// Before any table has been shown there is nothing to open.
void TForm1::OpenAsTableClick() {
  Guarded([this] {
    if (!last_table_) return;
    if (table_window_ == nullptr) {
      table_window_ = new TableWindow(this);
      table_window_->ShowTable(*last_table_);
    }
    table_window_->show();
    table_window_->raise();
    table_window_->activateWindow();
  });
}

void TForm1::CopyFixLineClick() {
  Guarded([this] {
    if (last_table_ && HasLineToPaste(*last_table_)) LoadSummary->ShowMessage(CopyLineToPaste(*last_table_));
  });
}

// The status line's whole text, as the files view prints it.
void TForm1::LoadSummaryClick() { ShowTableView(chanxref::ViewId::Files); }

// A refusal leaves the pane as it was, and so the table it shows and the
// open grid. An error may leave part of a table in the pane: nothing is kept
// then, and the grid keeps its table.
void TForm1::ShowTableView(chanxref::ViewId view) {
  bool shown = false;
  Guarded([this, view, &shown] {
    std::optional<chanxref::Table> table =
        chanxref::ShowView(view, pane_, chanxref::ProviderContext(ProviderIds->currentIndex(), provider_picked_));
    pane_.Flush();
    if (table) {
      LoadSummary->ClearMessage();
      last_table_ = std::move(table);
      if (table_window_ != nullptr) table_window_->ShowTable(*last_table_);
    }
    shown = true;
  });
  if (!shown) last_table_.reset();
  CopyFixLine->setEnabled(last_table_ && HasLineToPaste(*last_table_));
}

void TForm1::SortComboBoxChange() {
  Guarded([this] { chanxref::SortComboBoxChange(SortComboBox->currentIndex()); });
}

void TForm1::DeviceUpDownClick() {
  Guarded([this] {
    const chanxref::CaptureDevice& device = chanxref::Device(DeviceUpDown->Position());
    SetStaticText(DeviceName, device.DeviceName + " #" + device.DeviceNum);
    SetStaticText(ProviderId, device.HasProvider ? device.ProviderId : chanxref::kNoGuideProvider);
    SetStaticText(TuningMode, device.TuningMode);
    SetStaticText(TuningPlugin, device.TuningPlugin);
    SetStaticText(EncoderMerit, device.EncoderMerit);
  });
}

// With no data source selected the three texts are empty.
void TForm1::DataSourcesChange() {
  Guarded([this] {
    const int source = DataSources->currentIndex();
    SetStaticText(Ds_ServiceLevel, chanxref::TableEntry(chanxref::AppliedServiceLevels, source));
    SetStaticText(Ds_EpgName, chanxref::TableEntry(chanxref::EpgNames, source));
    SetStaticText(Ds_ProviderId, chanxref::TableEntry(chanxref::DsProviderIds, source));
  });
}

// A load with fewer devices than the selector's position moves it to the
// last device.
void TForm1::RefreshPropertyPanels() {
  DataSources->SelectFromCode(0);
  DataSourcesChange();
  DeviceUpDown->SetMax(std::max(1, chanxref::DeviceCount));
  DeviceUpDownClick();
  ProviderIds->SelectFromCode(0);
  provider_picked_ = false;
}

void TForm1::ShowError(const std::exception& error) {
  try {
    pane_.Flush();
  } catch (const std::bad_alloc&) {
    pane_.Discard();
  }
  ShowErrorBox(error);
}

void TForm1::LoadIntoSlot(int tag, const std::string& name) { ShowLoad(tag, name, chanxref::LoadSlot(tag, name)); }

void TForm1::ShowLoad(int tag, const std::string& name, bool loaded) {
  ShowLoadSummary();
  if (!loaded) return;
  if (tag == chanxref::kSagePropertiesSlot) RefreshPropertyPanels();
  SlotEdit(tag)->setText(QFile::decodeName(QByteArray::fromStdString(name)));
}

void TForm1::ShowLoadSummary() {
  const chanxref::Table files = chanxref::FilesTable();
  QStringList lines;
  for (std::size_t row = 0; row < files.RowCount(); ++row) lines.append(DecodeMixed(chanxref::SummaryLine(files, row)));
  LoadSummary->SetLines(lines);
}

QLineEdit* TForm1::SlotEdit(int tag) const {
  QLineEdit* const edits[] = {Zap2ItEdit, SiliconDustEdit, SageScanEdit, SagePropertiesEdit};  // by tag
  return edits[tag];
}

#include "ui/table_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/cp1252.h"
#include "ui/fix_line_copy.h"
#include "ui/grid_model.h"
#include "ui/screen_room.h"

namespace {

// Qt's header draws the arrow of an ascending sort pointing down; this one
// points it up, as the list views of most desktops do.
class UpForAscending : public QProxyStyle {
 public:
  // Owned by `parent`, which must outlive the header it styles.
  explicit UpForAscending(QObject* parent) { setParent(parent); }
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (element != PE_IndicatorHeaderArrow || header == nullptr) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    QStyleOptionHeader flipped(*header);
    if (header->sortIndicator == QStyleOptionHeader::SortDown) flipped.sortIndicator = QStyleOptionHeader::SortUp;
    if (header->sortIndicator == QStyleOptionHeader::SortUp) flipped.sortIndicator = QStyleOptionHeader::SortDown;
    QProxyStyle::drawPrimitive(element, &flipped, painter, widget);
  }
};

// A cell whose text is wider than its column shows the whole text as its
// tooltip.
class CutCellTips : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (sizeHint(option, index).width() > option.rect.width()) {
      QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view, option.rect);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
};

QString RowsText(std::size_t rows) {
  return rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows);
}

// Hues blended into the palette's base colour, and how much of them.
const QColor kUnmatchedHue(0xE0, 0x30, 0x30);
const QColor kConflictHue(0xE8, 0xA0, 0x00);
const QColor kFixHue(0x00, 0x00, 0xFF);
constexpr double kTintStrength = 0.3;

constexpr chanxref::RowMark kTintedMarks[] = {chanxref::RowMark::Unmatched, chanxref::RowMark::Conflict,
                                              chanxref::RowMark::Fix};

QColor HueOf(chanxref::RowMark mark) {
  switch (mark) {
    case chanxref::RowMark::Unmatched: return kUnmatchedHue;
    case chanxref::RowMark::Conflict: return kConflictHue;
    default: return kFixHue;
  }
}

// A mark's rows in a table without actions.
QString MarkWords(chanxref::RowMark mark) {
  switch (mark) {
    case chanxref::RowMark::Unmatched: return QStringLiteral("Unmatched");
    case chanxref::RowMark::Conflict: return QStringLiteral("Ambiguous or conflicting");
    default: return QStringLiteral("Fixed by the line to paste");
  }
}

// "keep: 17, set: 1", as the report's own summary counts.
QString CountsText(const std::vector<std::pair<std::string, std::int64_t>>& counts) {
  QStringList parts;
  for (const auto& [name, count] : counts) parts << DecodeBytes(name) + QStringLiteral(": ") + QString::number(count);
  return parts.join(QStringLiteral(", "));
}

// The table's name as the window's buttons and report list call it.
QString TableName(const chanxref::Table& table) {
  return DecodeBytes(table.caption.empty() ? table.view : table.caption);
}

QLabel* LegendLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAutoFillBackground(true);
  label->setMargin(3);
  return label;
}

void Paint(QLabel* label, const QColor& background, const QColor& text) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  label->setPalette(palette);
}

}  // namespace

TableWindow::TableWindow(QWidget* owner) : QWidget(owner, Qt::Window), Model(new GridModel(this)) {
  setObjectName(QStringLiteral("TableWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  CreateGrid();
  LayOut();
  ConnectSignals();
  UpdateTints();
  UpdateLegends();
  UpdateCounts();
}

// The title, the summary, the filter line and its legends above the grid;
// the line to paste, the count line and the copy button below it.
void TableWindow::CreateControls() {
  for (QLabel** label : {&Title, &Summary}) {
    *label = new QLabel(this);
    (*label)->setTextFormat(Qt::PlainText);
    (*label)->setWordWrap(true);
    (*label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (*label)->hide();
  }
  Title->setObjectName(QStringLiteral("Title"));
  Summary->setObjectName(QStringLiteral("Summary"));
  filter_label_ = new QLabel(QStringLiteral("&Filter:"), this);
  Filter = new QLineEdit(this);
  Filter->setObjectName(QStringLiteral("Filter"));
  Filter->setClearButtonEnabled(true);
  Filter->setPlaceholderText(QStringLiteral("text in any column"));
  filter_label_->setBuddy(Filter);
  ProblemsOnly = new QCheckBox(QStringLiteral("Problems only"), this);
  ProblemsOnly->setObjectName(QStringLiteral("ProblemsOnly"));
  UnmatchedLegend = LegendLabel(MarkWords(chanxref::RowMark::Unmatched), this);
  ConflictLegend = LegendLabel(MarkWords(chanxref::RowMark::Conflict), this);
  FixLegend = LegendLabel(MarkWords(chanxref::RowMark::Fix), this);
  fix_line_row_ = new QWidget(this);
  FixLineLabel = new QLabel(QStringLiteral("The line to paste into Sage.properties:"), fix_line_row_);
  FixLine = new QLineEdit(fix_line_row_);
  FixLine->setObjectName(QStringLiteral("FixLine"));
  FixLine->setReadOnly(true);
  FixLine->setPlaceholderText(QStringLiteral("nothing to change"));
  FixLineLabel->setBuddy(FixLine);
  CopyLine = new QPushButton(QStringLiteral("Copy"), fix_line_row_);
  CopyLine->setObjectName(QStringLiteral("CopyLine"));
  CopyLine->setAutoDefault(true);
  Counts = new QLabel(this);
  Counts->setObjectName(QStringLiteral("Counts"));
  Counts->setTextFormat(Qt::PlainText);
  Counts->setWordWrap(true);
  CopyAsCsv = new QPushButton(QStringLiteral("Copy as CSV"), this);
  CopyAsCsv->setObjectName(QStringLiteral("CopyAsCsv"));
  CopyAsCsv->setAutoDefault(true);
}

void TableWindow::CreateGrid() {
  Grid = new QTableView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setModel(Model);
  // A click selects a cell; the row header selects its row.
  Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setTabKeyNavigation(false);
  Grid->setWordWrap(false);
  Grid->setItemDelegate(new CutCellTips(Grid));
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
  // Clicks on a header sort ascending, then descending, then back to the
  // table's own order; the arrow points up for ascending.
  Grid->horizontalHeader()->setStyle(new UpForAscending(this));
  Grid->horizontalHeader()->setSortIndicatorClearable(true);
  Grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  Grid->setSortingEnabled(true);
}

void TableWindow::LayOut() {
  auto* top = new QHBoxLayout;
  top->addWidget(filter_label_);
  top->addWidget(Filter, 1);
  top->addSpacing(12);
  top->addWidget(ProblemsOnly);
  top->addSpacing(12);
  top->addWidget(UnmatchedLegend);
  top->addWidget(ConflictLegend);
  top->addWidget(FixLegend);
  auto* line = new QHBoxLayout(fix_line_row_);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(FixLineLabel);
  line->addWidget(FixLine, 1);
  line->addWidget(CopyLine);
  fix_line_row_->hide();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Counts, 1);
  bottom->addWidget(CopyAsCsv, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Title);
  layout->addWidget(Summary);
  layout->addLayout(top);
  layout->addWidget(Grid, 1);
  layout->addWidget(fix_line_row_);
  layout->addLayout(bottom);

  setTabOrder(Filter, ProblemsOnly);
  setTabOrder(ProblemsOnly, Grid);
  setTabOrder(Grid, FixLine);
  setTabOrder(FixLine, CopyLine);
  setTabOrder(CopyLine, CopyAsCsv);
  Grid->setFocus();
}

void TableWindow::ConnectSignals() {
  connect(Filter, &QLineEdit::textChanged, this, [this](const QString& text) {
    Model->SetFilter(text);
    UpdateCounts();
  });
  connect(ProblemsOnly, &QCheckBox::toggled, this, [this](bool on) {
    Model->SetProblemsOnly(on);
    UpdateCounts();
  });
  connect(CopyAsCsv, &QPushButton::clicked, this, &TableWindow::CopyAsCsvClick);
  connect(CopyLine, &QPushButton::clicked, this, &TableWindow::CopyLineClick);
  // The filter box keeps Ctrl+C for its own text.
  connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &TableWindow::CopyRows);
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
    Filter->setFocus(Qt::ShortcutFocusReason);
    Filter->selectAll();
  });
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

void TableWindow::ShowTable(const chanxref::Table& table) {
  // Another table may have other columns: back to the table's own order.
  Grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  Model->SetTable(table);
  setWindowTitle(TableName(table) + QStringLiteral(" - Table"));
  ShowReportParts(table);
  FitColumns();
  UpdateLegends();
  UpdateCounts();
  // A wider table widens the window, so that its columns stay in sight.
  const int width = sized_ ? std::max(this->width(), FittedWidth(false)) : FittedWidth(true);
  if (!sized_) {
    // Centred on the main window, on its screen.
    const QSize size(width, FittedHeight());
    const QPoint centred = parentWidget() != nullptr
                               ? parentWidget()->frameGeometry().center() - QPoint(size.width(), size.height()) / 2
                               : Screen().topLeft();
    move(PlaceInside(Screen(), centred, size));
    resize(size);
    sized_ = true;
  } else if (width != this->width()) {
    move(PlaceInside(Screen(), pos(), QSize(width, height())));
    resize(width, height());
  }
}

// What a report says around its rows: its title, its summary, its line to
// paste. A table without one hides its place.
void TableWindow::ShowReportParts(const chanxref::Table& table) {
  Title->setText(DecodeBytes(table.title));
  Title->setVisible(!table.title.empty());
  Summary->setText(CountsText(table.summary));
  Summary->setVisible(!table.summary.empty());
  FixLine->setText(QString::fromLatin1(table.fix_line.value_or("")));
  FixLine->setCursorPosition(0);
  CopyLine->setEnabled(HasLineToPaste(table));
  fix_line_row_->setVisible(table.fix_line.has_value());
}

void TableWindow::CopyRows() {
  const QModelIndexList cells = Grid->selectionModel()->selectedIndexes();
  if (cells.size() == 1) {
    const QModelIndex& cell = cells.first();
    const chanxref::CellValue value =
        Model->Source().At(Model->ShownRows()[static_cast<std::size_t>(cell.row())], static_cast<std::size_t>(cell.column()));
    QApplication::clipboard()->setText(DecodeBytes(value.value_or("")));
    ShowCopied(QStringLiteral("Copied 1 cell."));
    return;
  }
  const std::vector<std::size_t> rows = SelectedRows();
  std::string text;
  chanxref::AppendTsv(Model->Source(), rows, text);
  QApplication::clipboard()->setText(QString::fromUtf8(text));
  ShowCopied(QStringLiteral("Copied ") + RowsText(rows.size()) + QLatin1Char('.'));
}

void TableWindow::CopyAsCsvClick() {
  std::string text;
  chanxref::AppendCsv(Model->Source(), Model->ShownRows(), text);
  QApplication::clipboard()->setText(QString::fromUtf8(text));
  ShowCopied(QStringLiteral("Copied ") + RowsText(Model->ShownRows().size()) + QLatin1Char('.'));
}

void TableWindow::CopyLineClick() {
  if (HasLineToPaste(Model->Source())) ShowCopied(CopyLineToPaste(Model->Source()));
}

// Until the rows shown change, the count line says what went to the
// clipboard.
void TableWindow::ShowCopied(const QString& sentence) {
  UpdateCounts();
  Counts->setText(Counts->text() + QLatin1Char(' ') + sentence);
}

QString TableWindow::CountText(std::size_t shown, std::size_t total, std::size_t problems) {
  return QStringLiteral("Rows shown: %1 of %2. Problems: %3.").arg(shown).arg(total).arg(problems);
}

QLabel* TableWindow::Legend(chanxref::RowMark mark) const {
  switch (mark) {
    case chanxref::RowMark::Unmatched: return UnmatchedLegend;
    case chanxref::RowMark::Conflict: return ConflictLegend;
    case chanxref::RowMark::Fix: return FixLegend;
    case chanxref::RowMark::Clean: break;
  }
  return nullptr;
}

QColor TableWindow::Tint(const QColor& base, const QColor& hue) {
  const auto mix = [](int from, int to) { return static_cast<int>(from + (to - from) * kTintStrength + 0.5); };
  return QColor(mix(base.red(), hue.red()), mix(base.green(), hue.green()), mix(base.blue(), hue.blue()));
}

void TableWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) UpdateTints();
}

void TableWindow::UpdateCounts() {
  const std::size_t problems = Model->Source().RowCount() - Model->MarkCount(chanxref::RowMark::Clean);
  Counts->setText(CountText(Model->ShownRows().size(), Model->Source().RowCount(), problems));
}

// A legend for each tint the table's rows use.
void TableWindow::UpdateLegends() {
  for (const chanxref::RowMark mark : kTintedMarks) {
    QStringList words;
    for (const auto& [action, count] : Model->ActionCounts(mark)) {
      words << DecodeBytes(action) + QStringLiteral(": ") + QString::number(count);
    }
    if (words.isEmpty()) words << MarkWords(mark) + QStringLiteral(": ") + QString::number(Model->MarkCount(mark));
    Legend(mark)->setText(words.join(QStringLiteral(", ")));
    Legend(mark)->setVisible(Model->MarkCount(mark) > 0);
  }
}

void TableWindow::UpdateTints() {
  const QColor base = palette().color(QPalette::Base);
  const QColor text = palette().color(QPalette::Text);
  for (const chanxref::RowMark mark : kTintedMarks) {
    const QColor tint = Tint(base, HueOf(mark));
    Model->SetTint(mark, tint);
    Paint(Legend(mark), tint, text);
  }
}

// Columns fit their header and the cells of the rows in view and around
// them (the header view's sample), up to half the screen; the last one also
// takes the room left.
void TableWindow::FitColumns() {
  const int widest = Screen().width() / 2;
  widths_.clear();
  QHeaderView* header = Grid->horizontalHeader();
  const QAbstractItemView* cells = Grid;
  for (int c = 0; c < Model->columnCount(); ++c) {
    // What resizeColumnToContents would set, but for the last column, which
    // the header stretches to the room left.
    widths_.push_back(std::min(std::max(cells->sizeHintForColumn(c), header->sectionSizeHint(c)), widest));
    Grid->setColumnWidth(c, widths_.back());
  }
}

QRect TableWindow::Screen() const {
  return (parentWidget() != nullptr ? parentWidget()->screen() : this->screen())->availableGeometry();
}

// Wide enough for every column as far as the screen allows, and, at first,
// never for fewer than eight.
int TableWindow::FittedWidth(bool at_least_eight) const {
  int all = 0;
  int eight = 0;
  for (std::size_t c = 0; c < widths_.size(); ++c) {
    all += widths_[c];
    if (c < 8) eight += widths_[c];
  }
  const QMargins margins = layout()->contentsMargins();
  const int chrome = margins.left() + margins.right() + 2 * Grid->frameWidth() +
                     Grid->verticalHeader()->sizeHint().width() + Grid->verticalScrollBar()->sizeHint().width() + 2;
  const int room = ClientRoom(Screen()).width();
  const int fitted = std::min(chrome + all, room);
  return at_least_eight ? std::min(room, std::max(chrome + eight, fitted)) : fitted;
}

int TableWindow::FittedHeight() const {
  const int room = ClientRoom(Screen()).height();
  return std::min(room, std::min(640, std::max(360, room * 3 / 4)));
}

std::vector<std::size_t> TableWindow::SelectedRows() const {
  const std::vector<std::size_t>& shown = Model->ShownRows();
  std::vector<char> picked(shown.size(), 0);
  bool any = false;
  for (const QItemSelectionRange& range : Grid->selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) picked[static_cast<std::size_t>(row)] = 1;
    any = true;
  }
  if (!any) return shown;
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (picked[i] != 0) rows.push_back(shown[i]);
  }
  return rows;
}

#include "ui/table_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/cp1252.h"
#include "ui/grid_model.h"

namespace {

// Hues blended into the palette's base colour, and how much of them.
const QColor kUnmatchedHue(0xE0, 0x30, 0x30);
const QColor kConflictHue(0xE8, 0xA0, 0x00);
constexpr double kTintStrength = 0.3;

// No column opens wider than this many average characters.
constexpr int kMaxColumnChars = 30;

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
  UpdateCounts();
}

// The filter line and its legends above the grid, the count line and the
// copy button below it.
void TableWindow::CreateControls() {
  filter_label_ = new QLabel(QStringLiteral("&Filter:"), this);
  Filter = new QLineEdit(this);
  Filter->setObjectName(QStringLiteral("Filter"));
  Filter->setClearButtonEnabled(true);
  Filter->setPlaceholderText(QStringLiteral("text in any column"));
  filter_label_->setBuddy(Filter);
  ProblemsOnly = new QCheckBox(QStringLiteral("Problems only"), this);
  ProblemsOnly->setObjectName(QStringLiteral("ProblemsOnly"));
  UnmatchedLegend = LegendLabel(QStringLiteral("Unmatched"), this);
  ConflictLegend = LegendLabel(QStringLiteral("Ambiguous or conflicting"), this);
  Counts = new QLabel(this);
  Counts->setObjectName(QStringLiteral("Counts"));
  Counts->setTextFormat(Qt::PlainText);
  CopyAsCsv = new QPushButton(QStringLiteral("Copy as CSV"), this);
  CopyAsCsv->setObjectName(QStringLiteral("CopyAsCsv"));
  CopyAsCsv->setAutoDefault(true);
}

void TableWindow::CreateGrid() {
  Grid = new QTableView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setModel(Model);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setTabKeyNavigation(false);
  Grid->setWordWrap(false);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
  // Clicks on a header sort ascending, then descending, then back to the
  // table's own order.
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
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Counts, 1);
  bottom->addWidget(CopyAsCsv);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Grid, 1);
  layout->addLayout(bottom);

  setTabOrder(Filter, ProblemsOnly);
  setTabOrder(ProblemsOnly, Grid);
  setTabOrder(Grid, CopyAsCsv);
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
  FitColumns();
  UpdateCounts();
  if (!sized_) {
    FitWindow();
    sized_ = true;
  }
}

void TableWindow::CopyRows() {
  std::string text;
  chanxref::AppendTsv(Model->Source(), SelectedRows(), text);
  QApplication::clipboard()->setText(QString::fromUtf8(text));
}

void TableWindow::CopyAsCsvClick() {
  std::string text;
  chanxref::AppendCsv(Model->Source(), Model->ShownRows(), text);
  QApplication::clipboard()->setText(QString::fromUtf8(text));
}

QString TableWindow::CountText(std::size_t shown, std::size_t total, std::size_t unmatched, std::size_t conflicts) {
  return QStringLiteral("Rows shown: %1 of %2. Problems: %3 (%4 unmatched, %5 ambiguous or conflicting).")
      .arg(shown)
      .arg(total)
      .arg(unmatched + conflicts)
      .arg(unmatched)
      .arg(conflicts);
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
  Counts->setText(CountText(Model->ShownRows().size(), Model->Source().RowCount(), Model->UnmatchedCount(),
                            Model->ConflictCount()));
}

void TableWindow::UpdateTints() {
  const QColor base = palette().color(QPalette::Base);
  const QColor text = palette().color(QPalette::Text);
  const QColor unmatched = Tint(base, kUnmatchedHue);
  const QColor conflict = Tint(base, kConflictHue);
  Model->SetTints(unmatched, conflict);
  Paint(UnmatchedLegend, unmatched, text);
  Paint(ConflictLegend, conflict, text);
}

// Columns fit their header and the cells of the rows in view and around
// them (the header view's sample), up to a width of their own; the last one
// also takes the room left.
void TableWindow::FitColumns() {
  const int widest = Grid->fontMetrics().averageCharWidth() * kMaxColumnChars;
  widths_.clear();
  for (int c = 0; c < Model->columnCount(); ++c) {
    Grid->resizeColumnToContents(c);
    widths_.push_back(std::min(Grid->columnWidth(c), widest));
    Grid->setColumnWidth(c, widths_.back());
  }
}

// Wide enough for every column as far as the screen allows, and never for
// fewer than eight.
void TableWindow::FitWindow() {
  int all = 0;
  int eight = 0;
  for (std::size_t c = 0; c < widths_.size(); ++c) {
    all += widths_[c];
    if (c < 8) eight += widths_[c];
  }
  const QMargins margins = layout()->contentsMargins();
  const int chrome = margins.left() + margins.right() + 2 * Grid->frameWidth() +
                     Grid->verticalHeader()->sizeHint().width() + Grid->verticalScrollBar()->sizeHint().width() + 2;
  const QRect screen = (parentWidget() != nullptr ? parentWidget()->screen() : this->screen())->availableGeometry();
  const int width = std::max(chrome + eight, std::min(chrome + all, screen.width()));
  const int height = std::min(640, std::max(360, screen.height() * 3 / 4));
  resize(width, height);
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

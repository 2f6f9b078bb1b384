/*
 * Builds the dialog's widgets in one grid and wires each button to a handler. Fetching and
 * discovery each run on a QThread made per click; their results come back to the window's thread
 * through a queued call on the application object, guarded by a QPointer so a result arriving
 * after the dialog is gone is dropped. The fetch's cancel flag is a shared atomic held by both the
 * dialog and the thread's lambda. Each new start first joins and deletes the previous, finished
 * thread, and the destructor raises the flag and joins both. Fetched keeps the list for Save As
 * and hands it to the `loaded` callback.
 */
#include "ui/tuner_dialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <exception>
#include <utility>
#include <vector>

#include "core/text/errors.h"

TunerDialog::TunerDialog(QWidget* parent, std::function<void(const chanxref::FetchedList&)> loaded)
    : QDialog(parent), loaded_(std::move(loaded)) {
  setObjectName(QStringLiteral("TunerDialog"));
  setWindowTitle(QStringLiteral("From Tuner"));
  auto* layout = new QGridLayout(this);
  auto* address_label = new QLabel(QStringLiteral("Tuner address (HOST or HOST:PORT):"), this);
  Address = new QLineEdit(this);
  Address->setObjectName(QStringLiteral("Address"));
  address_label->setBuddy(Address);
  auto* found_label = new QLabel(QStringLiteral("Tuners found on the network:"), this);
  Found = new QListWidget(this);
  Found->setObjectName(QStringLiteral("Found"));
  found_label->setBuddy(Found);
  FindTuners = new QPushButton(QStringLiteral("Find Tuners"), this);
  FindTuners->setObjectName(QStringLiteral("FindTuners"));
  Fetch = new QPushButton(QStringLiteral("Fetch"), this);
  Fetch->setObjectName(QStringLiteral("Fetch"));
  Fetch->setDefault(true);
  SaveAs = new QPushButton(QStringLiteral("Save As..."), this);
  SaveAs->setObjectName(QStringLiteral("SaveAs"));
  SaveAs->setEnabled(false);
  CancelButton = new QPushButton(QStringLiteral("Close"), this);
  CancelButton->setObjectName(QStringLiteral("Cancel"));
  Status = new QLabel(this);
  Status->setObjectName(QStringLiteral("Status"));
  Status->setTextFormat(Qt::PlainText);
  Status->setWordWrap(true);
  layout->addWidget(address_label, 0, 0, 1, 3);
  layout->addWidget(Address, 1, 0, 1, 3);
  layout->addWidget(found_label, 2, 0, 1, 3);
  layout->addWidget(Found, 3, 0, 1, 2);
  layout->addWidget(FindTuners, 3, 2, Qt::AlignTop);
  layout->addWidget(Status, 4, 0, 1, 3);
  layout->addWidget(Fetch, 5, 0);
  layout->addWidget(SaveAs, 5, 1);
  layout->addWidget(CancelButton, 5, 2);
  resize(420, 300);
  connect(FindTuners, &QPushButton::clicked, this, &TunerDialog::Discover);
  connect(Fetch, &QPushButton::clicked, this, &TunerDialog::FetchClick);
  connect(SaveAs, &QPushButton::clicked, this, &TunerDialog::SaveAsClick);
  connect(CancelButton, &QPushButton::clicked, this, &TunerDialog::CancelClick);
  // A tuner picked from the list is the address to fetch from.
  connect(Found, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    // The text after the first " at " is the address, so an item "ID at ADDR" puts "ADDR" in the
    // field.
    if (!text.isEmpty()) Address->setText(text.section(QStringLiteral(" at "), 1));
  });
}

TunerDialog::~TunerDialog() {
  // cancel_ is null until the first fetch; raising it lets a running fetch end so the join below
  // does not wait for all of it, while discovery has no flag and is waited for in full.
  if (cancel_) *cancel_ = true;
  Join(fetch_thread_);
  Join(discover_thread_);
}

void TunerDialog::Join(QPointer<QThread>& thread) {
  if (thread == nullptr) return;
  thread->wait();
  // Deleting the thread resets both QPointer members that point at it to null, so later checks see
  // no thread.
  delete thread.data();
}

void TunerDialog::Discover() {
  // A discovery still running is left alone and the click does nothing; a finished one is joined
  // and deleted before its pointer is replaced.
  if (discover_thread_ != nullptr && discover_thread_->isRunning()) return;
  Join(discover_thread_);
  Found->clear();
  QPointer<TunerDialog> self(this);
  discover_thread_ = QThread::create([self] {
    const std::vector<chanxref::FoundTuner> tuners = chanxref::DiscoverTuners();
    // The tuners are copied into the queued lambda, so the widgets are only touched on the
    // application's thread, and the self check drops the result if the dialog was deleted
    // meanwhile.
    QMetaObject::invokeMethod(
        qApp,
        [self, tuners] {
          if (self == nullptr) return;
          for (const chanxref::FoundTuner& tuner : tuners) {
            self->Found->addItem(QString::fromStdString(tuner.device_id + " at " + tuner.address));
          }
        },
        Qt::QueuedConnection);
  });
  discover_thread_->start();
}

void TunerDialog::FetchClick() {
  if (fetch_thread_ != nullptr && fetch_thread_->isRunning()) return;
  Join(fetch_thread_);
  const std::string host = QFile::encodeName(Address->text().trimmed()).toStdString();
  // A fresh flag for each fetch, so a cancel raised for an earlier fetch does not stop this one;
  // the lambda keeps its own shared copy, which outlives cancel_ being replaced.
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  QPointer<TunerDialog> self(this);
  fetch_thread_ = QThread::create([self, host, cancel = cancel_] {
    std::optional<chanxref::FetchedList> fetched;
    QString error;
    // FetchCancelled is caught before std::exception so a cancel shows its own words rather than
    // the general error text.
    try {
      fetched = chanxref::FetchTunerList(host, {}, cancel.get());
    } catch (const chanxref::FetchCancelled&) {
      error = QStringLiteral("Cancelled.");
    } catch (const std::exception& failure) {
      error = QString::fromLocal8Bit(chanxref::ErrorBoxText(failure));
    }
    // On either failure `fetched` stays empty, which is how Fetched tells an error from a list.
    QMetaObject::invokeMethod(
        qApp,
        [self, fetched, error] {
          if (self != nullptr) self->Fetched(fetched, error);
        },
        Qt::QueuedConnection);
  });
  Status->setText(QStringLiteral("Fetching the channel list from ") + Address->text().trimmed() +
                  QStringLiteral("..."));
  Running(true);
  fetch_thread_->start();
}

void TunerDialog::CancelClick() {
  // While a fetch runs this only raises the flag and the dialog stays open; the thread then ends,
  // and Fetched turns the button back into Close.
  if (fetch_thread_ != nullptr && fetch_thread_->isRunning()) {
    *cancel_ = true;
    return;
  }
  reject();
}

// Running(false) comes first so the controls return on success and failure alike.
void TunerDialog::Fetched(const std::optional<chanxref::FetchedList>& fetched, const QString& error) {
  Running(false);
  // On failure fetched_ keeps any list from an earlier fetch, and Save As stays enabled for it.
  if (!fetched) {
    Status->setText(error);
    return;
  }
  fetched_ = fetched;
  SaveAs->setEnabled(true);
  Status->setText(QStringLiteral("Loaded: ") + QString::fromStdString(fetched->Name()) + QLatin1Char('.'));
  loaded_(*fetched);
}

void TunerDialog::Running(bool running) {
  Fetch->setEnabled(!running);
  Address->setEnabled(!running);
  CancelButton->setText(running ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}

void TunerDialog::SaveAsClick() {
  if (!fetched_) return;
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), QStringLiteral("lineup.json"),
                                                    QStringLiteral("Tuner's channel list (*.json)"), nullptr,
                                                    QFileDialog::DontUseNativeDialog);
  // An empty path means the file dialog was cancelled, so nothing is written.
  if (path.isEmpty()) return;
  try {
    chanxref::SaveFetchedList(*fetched_, QFile::encodeName(path).toStdString());
    Status->setText(QStringLiteral("Saved as ") + path + QLatin1Char('.'));
  } catch (const std::exception& failure) {
    // Save errors go to the status line with the path in front, not to a message box.
    Status->setText(path + QStringLiteral(": ") + QString::fromLocal8Bit(chanxref::ErrorBoxText(failure)));
  }
}

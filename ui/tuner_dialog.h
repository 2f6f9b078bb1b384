#pragma once
// "From Tuner...": fetches the tuner's channel list into the SiliconDust
// slot. An address field and the tuners that answered discovery; "Fetch"
// runs the fetch (core/tuner/tuner_fetch.h) on a thread of its own, so the
// window stays responsive, and "Cancel" stops it; "Save As..." writes what
// was fetched. "Find Tuners" asks the network for tuners, only when
// pressed. The dialog only binds: the core fetches, loads and saves.

#include <QDialog>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "core/tuner/tuner_fetch.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TunerDialog : public QDialog {
 public:
  // `loaded` runs on the window's thread with each list fetched.
  TunerDialog(QWidget* parent, std::function<void(const chanxref::FetchedList&)> loaded);
  // Cancels what runs and waits for its threads.
  ~TunerDialog() override;

  QLineEdit* Address;
  QListWidget* Found;      // "1013FADA at 192.168.1.20", as discovery found them
  QPushButton* FindTuners;
  QPushButton* Fetch;
  QPushButton* SaveAs;     // enabled once a list was fetched
  QPushButton* CancelButton;  // stops a fetch; closes the dialog otherwise
  QLabel* Status;

 private:
  // Starts asking the network for tuners; their addresses fill Found.
  void Discover();
  void FetchClick();
  void CancelClick();
  void SaveAsClick();
  // On the window's thread, when a fetch ends: with a list, or the words
  // of its error.
  void Fetched(const std::optional<chanxref::FetchedList>& fetched, const QString& error);
  void Running(bool running);
  void Join(QPointer<QThread>& thread);

  std::function<void(const chanxref::FetchedList&)> loaded_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  QPointer<QThread> fetch_thread_;
  QPointer<QThread> discover_thread_;
  std::optional<chanxref::FetchedList> fetched_;
};

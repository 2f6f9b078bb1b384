#pragma once
// The program's one window. It binds the core to Qt and nothing more: each
// handler calls the core and writes through the pane; loaded data lives in
// the core's program-wide state. Controls are named members placed at fixed
// pixel positions, which are the window's layout as it opens; when the
// window is resized, the pane takes the room gained or gives up the room
// lost, with the status line under it, and every other control keeps its
// place. It opens with the form's size and position where the screen has
// room for them, else as large as the screen allows.

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>
#include <string>

#include "core/tables/table_model.h"
#include "core/view_list.h"
#include "ui/memo_pane.h"
#include "ui/window_args.h"

class DropDown;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class MemoView;
class StatusLine;
class TableWindow;
class TunerDialog;
class UpDownSelector;

// A push button that carries a number, so that one handler can serve
// several buttons.
class TagButton : public QPushButton {
 public:
  TagButton(const QString& caption, int tag, QWidget* parent) : QPushButton(caption, parent), Tag(tag) {}
  const int Tag;
};

class TForm1 : public QWidget {
 public:
  // Builds the controls, sets Form1 and runs FormCreate with the command
  // line's folder and files; the window stays hidden until the caller shows
  // it.
  explicit TForm1(WindowArgs args = {});
  // Runs FormDestroy.
  ~TForm1() override;

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label9;
  QLabel* Label6;
  QLabel* Label4;
  QLabel* TmLable;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label5;
  QLabel* Label10;
  QLabel* Label14;
  QLabel* Label11;
  QLabel* Label12;
  QLabel* Label13;

  MemoView* Memo1;
  QPushButton* ShowZap2It;
  QPushButton* ShowHDHR;
  QPushButton* ShowRemap;
  QLineEdit* Zap2ItEdit;
  TagButton* Button1;
  QLineEdit* SiliconDustEdit;
  TagButton* Button2;
  QPushButton* FromTuner;  // beside the SiliconDust box: fetches the tuner's channel list
  QLineEdit* SageScanEdit;
  TagButton* Button3;
  UpDownSelector* DeviceUpDown;
  QLabel* DeviceName;
  QLabel* TuningMode;
  QLabel* TuningPlugin;
  QLabel* EncoderMerit;
  QLineEdit* SagePropertiesEdit;
  TagButton* Button4;
  QLabel* ProviderId;
  DropDown* ProviderIds;
  DropDown* DataSources;
  QLabel* Ds_ServiceLevel;
  QLabel* Ds_EpgName;
  QLabel* Ds_ProviderId;
  QPushButton* ShowLineup;
  DropDown* SortComboBox;
  QLabel* Label15;
  StatusLine* LoadSummary;  // below Memo1: what each slot's last load read
  QComboBox* ReportComboBox;  // a plain list: no typing
  QPushButton* ShowReport;
  QPushButton* CopyAsCsv;
  QPushButton* OpenAsTable;
  QPushButton* CopyFixLine;  // enabled while a report with a line to paste is shown
  QFileDialog* OpenDialog1 = nullptr;  // made at the first browse

  void FormCreate();
  void FormDestroy();
  void Button1Click(const TagButton* sender);
  void FromTunerClick();
  void ShowZap2ItClick();
  void ShowHDHRClick();
  void ShowRemapClick();
  void ShowLineupClick();
  void SortComboBoxChange();
  void ShowReportClick();
  void CopyAsCsvClick();
  void OpenAsTableClick();
  void CopyFixLineClick();
  void LoadSummaryClick();
  void DeviceUpDownClick();
  void DataSourcesChange();
  void RefreshPropertyPanels();

  // The edge of every handler: runs `handler`, shows what it wrote, and
  // turns any error that escapes it into the error box, after which the
  // program goes on.
  template <typename Handler>
  void Guarded(Handler&& handler) {
    try {
      handler();
      pane_.Flush();
    } catch (const std::exception& error) {
      ShowError(error);
    }
  }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The constructor's steps: the form, its controls where the original
  // form had them, the tab order, the handlers, and the drop-downs that
  // follow the properties' lists.
  void SetUpForm();
  void CreateLabels();
  void CreateControls();
  void OrderTabs();
  void ConnectHandlers();
  void FollowLists();
  void CreateOpenDialog();
  // The window's opening size and place on a screen too small for the
  // form's.
  void FitToScreen();
  // Memo1 and the status line fill the window's size.
  void LayOutPane();
  // Runs a table view into the pane through the handler edge and keeps the
  // table it printed for CopyAsCsvClick.
  void ShowTableView(chanxref::ViewId view);
  void ShowError(const std::exception& error);
  // Runs the slot's reader; on success shows `name` in the slot's edit box.
  void LoadIntoSlot(int tag, const std::string& name);
  // After a load: the load summary, and on success `name` in the slot's
  // edit box and, for the properties, the panels.
  void ShowLoad(int tag, const std::string& name, bool loaded);
  void ShowLoadSummary();
  QLineEdit* SlotEdit(int tag) const;

  MemoPane pane_;
  WindowArgs args_;
  QString dialog_folder_;  // where the file dialog first opens
  QString last_chosen_;    // the name the file dialog returned last
  // The table the pane shows, as raw values; none before the first view
  // and after a view that failed. It pins the records it shows: later
  // loads leave them to it.
  std::optional<chanxref::Table> last_table_;
  // The user picked the provider in ProviderIds since the last properties
  // load, rather than leaving the first one selected.
  bool provider_picked_ = false;
  // The grid of the last table while it is open.
  QPointer<TableWindow> table_window_;
  // "From Tuner..." while it is open.
  QPointer<TunerDialog> tuner_dialog_;
};

// The one window, set before FormCreate runs.
extern TForm1* Form1;

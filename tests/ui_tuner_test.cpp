// "From Tuner...": the fetch runs while the window goes on handling events,
// can be cancelled, and loads the SiliconDust slot; a fake tuner on
// 127.0.0.1 answers.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <chrono>

#include "tests/fake_tuner.h"
#include "tests/ui_window.h"
#include "ui/tuner_dialog.h"

namespace {

using namespace std::chrono_literals;
using chanxref::test::FakeTuner;

// The one program the fake tuner's lineup answer holds, so a finished fetch counts 1 in the
// SiliconDust slot.
const std::string kList =
    "[{\"GuideNumber\":\"4.1\",\"GuideName\":\"WIVB-DT\",\"Modulation\":\"8vsb\",\"Frequency\":593000000,"
    "\"ProgramNumber\":3}]";

TEST_F(WindowTest, FromTunerFetchesIntoTheSiliconDustSlotAndCanBeCancelled) {
  FakeTuner tuner;
  tuner.Answer("/discover.json", {200, FakeTuner::Discover()});
  // The 5000 ms delay keeps the first fetch waiting long enough to be cancelled while it is still
  // running.
  tuner.Answer("/lineup.json?tuning", {200, kList, 5000ms});
  const QString host = QString::fromStdString(tuner.Host());
  TForm1& window = Open();
  ASSERT_EQ(window.FromTuner->text(), "From Tuner...");
  window.FromTuner->click();
  auto* dialog = window.findChild<TunerDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  dialog->Address->setText(host);
  dialog->Fetch->click();
  // The slow tuner holds the fetch; the window's events go on.
  bool ticked = false;
  // A 50 ms timer can fire only if the event loop keeps running during the fetch.
  QTimer::singleShot(50, [&ticked] { ticked = true; });
  EXPECT_TRUE(QTest::qWaitFor([&ticked] { return ticked; }, 1000));
  EXPECT_FALSE(dialog->Fetch->isEnabled());
  EXPECT_EQ(dialog->CancelButton->text(), "Cancel");
  // Timed from just before the click, so the check below measures the cancel alone, which must
  // take well under the 5 s delay.
  const auto start = std::chrono::steady_clock::now();
  dialog->CancelButton->click();
  EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->Status->text() == "Cancelled."; }, 3000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // A cancelled fetch leaves the slot as start-up left it: no file, not loaded.
  EXPECT_EQ(window.SiliconDustEdit->text(), "File Not Found");
  EXPECT_FALSE(chanxref::SiliconDustLoaded);

  // The same list with no delay, so the second fetch runs to its end.
  tuner.Answer("/lineup.json?tuning", {200, kList});
  dialog->Fetch->click();
  // The slot's expected name joins the tuner's id with the address typed into the dialog.
  const QString name = "tuner 1013FADA at " + host;
  EXPECT_TRUE(QTest::qWaitFor([&window, &name] { return window.SiliconDustEdit->text() == name; }, 5000));
  EXPECT_EQ(chanxref::SiliconDustCount, 1);
  EXPECT_TRUE(window.LoadSummary->text().contains("SiliconDust: " + name + " (the tuner's channel list): 1 program"))
      << window.LoadSummary->text().toStdString();
  EXPECT_TRUE(dialog->SaveAs->isEnabled());
  EXPECT_EQ(dialog->Status->text(), "Loaded: " + name + ".");

  // An error is said in the dialog; the slot keeps its list.
  tuner.Answer("/discover.json", {404, ""});
  dialog->Fetch->click();
  // Fetch becoming enabled again marks the end of the failed fetch, so the status can be checked.
  EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->Fetch->isEnabled(); }, 5000));
  EXPECT_EQ(dialog->Status->text(), host + " is not a tuner: discover.json not found.");
  EXPECT_EQ(window.SiliconDustEdit->text(), name);
}

}  // namespace

// Sage's names for what it keeps: data sources as the user knows them, the
// scan file a capture device writes, Sage's own files in its program folder,
// and start-up's choice of a scan file among them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loading/loading.h"
#include "core/reading/readers.h"
#include "core/sage/sage_names.h"
#include "core/state/state.h"
#include "tests/test_util.h"

namespace chanxref {
namespace {

using SageNamesTest = test::StateTest;

// The EPG name with the key after it; the key alone when that says no more.
TEST_F(SageNamesTest, DataSourcesByTheirEpgNames) {
  const struct {
    std::string key, epg_name, provider, shown;
  } sources[] = {
      {"1042", "Schedules Direct: Burlington VT \x96 Antenna", "1981238176869",
       "Schedules Direct: Burlington VT \x96 Antenna (1042)"},
      {"TWC-Digital", "", "100472", "TWC-Digital"},
      {"Source0", "Source0", "100000", "Source0"},
      {"SRC", "src", "100472", "src (SRC)"},
  };
  for (const auto& s : sources) {
    const int d = DataSourceList.Append(s.key);
    EpgNames.resize(static_cast<std::size_t>(d) + 1);
    DsProviderIds.resize(static_cast<std::size_t>(d) + 1);
    EpgNames[static_cast<std::size_t>(d)] = s.epg_name;
    DsProviderIds[static_cast<std::size_t>(d)] = s.provider;
  }
  for (int d = 0; d < DataSourceList.Count(); ++d) EXPECT_EQ(DataSourceName(d), sources[d].shown);
  EXPECT_EQ(DataSourceName(4), "");
  // A provider with the first data source that serves it, of those searched.
  EXPECT_EQ(ProviderWithDataSource("1981238176869", 4), "1981238176869 (Schedules Direct: Burlington VT \x96 Antenna (1042))");
  EXPECT_EQ(ProviderWithDataSource("100472", 4), "100472 (TWC-Digital)");
  EXPECT_EQ(ProviderWithDataSource("100472", 1), "100472");
  EXPECT_EQ(ProviderWithDataSource("100473", 4), "100473");
}

TEST(SageFilesTest, WhatAFrqFileIsByItsName) {
  const struct {
    std::string name;
    SageFrqKind kind;
  } cases[] = {
      {"HDHomeRun 1013FADA Tuner 0-0-ATSC.frq", SageFrqKind::TunerScan},
      {"PredefinedDVBC.frq", SageFrqKind::ChannelTable},
      {"/srv/sage/predefinedscancable.FRQ", SageFrqKind::ChannelTable},
      {"QAMScan-HDHomeRun 1013FADA Tuner 1.frq", SageFrqKind::QamCache},
      {"qamscan-x.Frq", SageFrqKind::QamCache},
      {"QAMScan.frq", SageFrqKind::TunerScan},
      {"PredefinedDVBT.frq.bak", SageFrqKind::TunerScan},
      {"/srv/Predefined/scan.frq", SageFrqKind::TunerScan},
  };
  for (const auto& c : cases) EXPECT_EQ(FrqKind(c.name), c.kind) << c.name;
  EXPECT_EQ(FrqKindName(SageFrqKind::ChannelTable), "Sage's channel table");
  EXPECT_EQ(FrqKindName(SageFrqKind::QamCache), "Sage's QAM cache");
  EXPECT_EQ(FrqKindName(SageFrqKind::TunerScan), "");
}

// A device's scans are "<name>-<number>-<standard>.frq", with \ / : ? . * < > |
// in the name made "-"; a file belongs to the device with the longest such
// start of its name, ignoring case.
TEST_F(SageNamesTest, DeviceOfAScanFile) {
  test::TempDir dir;
  ASSERT_TRUE(LoadSageProperties(dir.Write(
      "Sage.properties",
      "mmc/encoders/1/100/0/provider_id=P1\r\nmmc/encoders/1/video_capture_device_name=HDHomeRun 1013FADA Tuner 0\r\n"
      "mmc/encoders/1/video_capture_device_num=0\r\n"
      "mmc/encoders/2/100/0/provider_id=P2\r\nmmc/encoders/2/video_capture_device_name=Tuner\r\n"
      "mmc/encoders/2/video_capture_device_num=1\r\n"
      "mmc/encoders/3/100/0/provider_id=P3\r\nmmc/encoders/3/video_capture_device_name=Tuner-1\r\n"
      "mmc/encoders/3/video_capture_device_num=1\r\n"
      "mmc/encoders/4/100/0/provider_id=P4\r\nmmc/encoders/4/video_capture_device_name=Capture\\: 7164 v2.0 \\#2\r\n"
      "mmc/encoders/4/video_capture_device_num=3\r\n")));
  ASSERT_EQ(DeviceCount, 4);
  EXPECT_EQ(FrqNamePrefix(Device(1)), "HDHomeRun 1013FADA Tuner 0-0-");
  EXPECT_EQ(FrqNamePrefix(Device(4)), "Capture- 7164 v2-0 #2-3-");
  CaptureDevice illegal;
  illegal.DeviceName = "A\\B/C:D?E.F*G<H>I|J";
  illegal.DeviceNum = "12";
  EXPECT_EQ(FrqNamePrefix(illegal), "A-B-C-D-E-F-G-H-I-J-12-");
  const struct {
    std::string name;
    int device;
  } cases[] = {
      {"HDHomeRun 1013FADA Tuner 0-0-ATSC.frq", 1},
      {"/srv/sage/hdhomerun 1013fada tuner 0-0-QAM.frq", 1},
      {"HDHomeRun 1013FADA Tuner 0-0-ATSC.frq.bak", 1},
      {"HDHomeRun 1013FADA Tuner 0-1-ATSC.frq", 0},
      {"HDHomeRun-1013FADA-0.frq", 0},
      {"Tuner-1-QAM.frq", 2},
      {"Tuner-1-1-ATSC.frq", 3},
      {"Capture- 7164 v2-0 #2-3-DVB-T.frq", 4},
      {"QAMScan-Tuner-1-1.frq", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceOfFrq(c.name), c.device) << c.name;
}

// Start-up takes the first "*.frq" that is no file of Sage's own, and names
// the others with what Sage's own files are; with only Sage's own files it
// loads none.
TEST_F(SageNamesTest, StartupPassesOverSagesOwnFiles) {
  const struct {
    std::vector<std::string> files;
    std::string taken;
    std::vector<std::string> passed_over;
  } cases[] = {
      {{"PredefinedDVBC.frq", "PredefinedScan.frq", "Tuner-0-ATSC.frq"},
       "Tuner-0-ATSC.frq",
       {"PredefinedDVBC.frq (Sage's channel table)", "PredefinedScan.frq (Sage's channel table)"}},
      {{"QAMScan-Tuner.frq", "HDHomeRun 1013FADA Tuner 0-0-ATSC.frq", "Z-0-QAM.frq", "predefineddvbt.FRQ"},
       "HDHomeRun 1013FADA Tuner 0-0-ATSC.frq",
       {"QAMScan-Tuner.frq (Sage's QAM cache)", "Z-0-QAM.frq", "predefineddvbt.FRQ (Sage's channel table)"}},
      {{"PredefinedDVBS.frq", "QAMScan-Tuner.frq"},
       "",
       {"PredefinedDVBS.frq (Sage's channel table)", "QAMScan-Tuner.frq (Sage's QAM cache)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.files));
    test::TempDir dir;
    for (const std::string& name : c.files) dir.Write(name, "CH:1 major:2 minor:1 prog:3 phy:8 frq:57000 mod:8vsb\r\n");
    const std::vector<StartupFile> files = StartupFiles(dir.Root().string());
    const StartupFile* scan = nullptr;
    for (const StartupFile& file : files) {
      if (file.tag == kSageScanSlot) scan = &file;
    }
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->name, c.taken);
    EXPECT_EQ(scan->passed_over, c.passed_over);
    ResetState();
    EXPECT_EQ(LoadStartupFile(*scan, dir.Path(scan->name)), !c.taken.empty());
    EXPECT_EQ(SageScanLoaded, !c.taken.empty());
    EXPECT_EQ(SlotLoads[kSageScanSlot].passed_over, c.passed_over);
  }
}

}  // namespace
}  // namespace chanxref

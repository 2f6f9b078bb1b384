#include "core/view_list.h"

#include <string>
#include <utility>

#include "core/lineup.h"
#include "core/lineup_audit.h"
#include "core/load_summary.h"
#include "core/loading.h"
#include "core/match_report.h"
#include "core/scan_diff_report.h"
#include "core/state.h"
#include "core/views.h"

namespace chanxref {

ViewContext ProviderContext(int provider_index) {
  ViewContext context;
  context.provider_index = provider_index;
  if (provider_index >= 0 && provider_index < ProviderList.Count()) {
    context.provider_id = ProviderList.Entry(provider_index);
  }
  context.data_source_count = DataSourceList.Count();
  return context;
}

const std::vector<ViewInfo>& Views() {
  static const std::vector<ViewInfo> views = {
      {ViewId::Zap2It, "zap2it", "Zap2It Listing", false, "the guide's stations: name, channel and station number",
       false, true, {kZap2ItSlot}, "You must first identify a valid Zap2It text file.", BuildZap2ItTable,
       PrintZap2ItTable},
      {ViewId::SiliconDust, "silicondust", "SiliconDust Listing", false,
       "the tuner scan's programs, with the guide station of the same name", false, true, {kSiliconDustSlot}, "",
       BuildSiliconDustTable, PrintSiliconDustTable},
      {ViewId::Remap, "remap", "Remap Suggestions", false,
       "for each channel of Sage's scan, the guide channel and station to remap it to", false, true,
       {kZap2ItSlot, kSiliconDustSlot, kSageScanSlot}, "You must first identify the first three files.", BuildRemapTable,
       PrintRemapTable},
      {ViewId::Lineup, "lineup", "Lineup", false,
       "a provider's lineup with its overrides, unavailable stations and guide names", true, true, {}, "",
       BuildLineupTable, PrintLineupTable},
      {ViewId::Matches, "matches", "Match report", true,
       "how each Sage channel matched a guide station, and what to check", false, true,
       {kZap2ItSlot, kSiliconDustSlot, kSageScanSlot}, "", BuildMatchReport, PrintMatchReport},
      {ViewId::ScanDiff, "scandiff", "Scan comparison", true, "where Sage's scan and the tuner scan disagree", false,
       true, {kSiliconDustSlot, kSageScanSlot}, "", BuildScanDiffReport, PrintScanDiffReport},
      // Without a listing every station would be "not in listing".
      {ViewId::Audit, "audit", "Lineup audit", true, "what in a provider's lineup needs attention", true, true,
       {kZap2ItSlot, kSagePropertiesSlot}, "", BuildAuditReport, PrintAuditReport},
      {ViewId::Devices, "devices", "Capture Devices", false, "the capture devices of the properties file", false,
       false, {kSagePropertiesSlot}, "", BuildDevicesTable, PrintDevicesTable},
      {ViewId::DataSources, "datasources", "Data Sources", false, "the EPG data sources of the properties file",
       false, false, {kSagePropertiesSlot}, "", BuildDataSourcesTable, PrintDataSourcesTable},
      {ViewId::Files, "files", "Files Read", false,
       "which files were read, as what, with how many records, and why a load gave none", false, true, {}, "",
       BuildFilesTable, PrintFilesTable},
  };
  return views;
}

const ViewInfo& View(ViewId id) {
  for (const ViewInfo& view : Views()) {
    if (view.id == id) return view;
  }
  return Views().front();
}

const ViewInfo* FindView(std::string_view name) {
  for (const ViewInfo& view : Views()) {
    if (view.name == name) return &view;
  }
  return nullptr;
}

namespace {

// The sentence the view refuses with, or the empty text when every file it
// needs is loaded.
std::string Refusal(const ViewInfo& view) {
  std::string notice = MissingFilesNotice(view.needs);
  if (notice.empty() || view.refusal.empty()) return notice;
  return std::string(view.refusal);
}

BuiltView Run(const ViewInfo& view, const ViewContext& context) {
  std::string refusal = Refusal(view);
  if (!refusal.empty()) return {std::move(refusal), {}, {}, nullptr};
  BuiltView built = view.build(context);
  built.table.view = view.name;
  built.table.caption = view.caption;
  if (built.print == nullptr) built.print = view.print;
  return built;
}

}  // namespace

BuiltView BuildView(ViewId id, const ViewContext& context) {
  BuiltView built = Run(View(id), context);
  if (built.error) std::rethrow_exception(built.error);
  return built;
}

std::optional<Table> ShowView(ViewId id, TextPane& pane, const ViewContext& context) {
  BuiltView built = Run(View(id), context);
  if (!built.refusal.empty()) {
    pane.ShowNotice(built.refusal);
    return std::nullopt;
  }
  built.print(built.table, pane);
  if (built.error) std::rethrow_exception(built.error);
  return std::move(built.table);
}

}  // namespace chanxref

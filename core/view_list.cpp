#include "core/view_list.h"

#include <utility>

#include "core/lineup.h"
#include "core/load_summary.h"
#include "core/reports.h"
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

namespace {
// The load summary knows no views: it reads no context and never refuses.
BuiltView BuildFilesTable(const ViewContext&) { return {{}, FilesTable(), {}}; }
}  // namespace

const std::vector<ViewInfo>& Views() {
  static const std::vector<ViewInfo> views = {
      {ViewId::Zap2It, "zap2it", "", "the guide's stations: name, channel and station number", false, true, BuildZap2ItTable, PrintZap2ItTable},
      {ViewId::SiliconDust, "silicondust", "", "the tuner scan's programs, with the guide station of the same name", false, true, BuildSiliconDustTable, PrintSiliconDustTable},
      {ViewId::Remap, "remap", "", "for each channel of Sage's scan, the guide channel and station to remap it to", false, true, BuildRemapTable, PrintRemapTable},
      {ViewId::Lineup, "lineup", "", "a provider's lineup with its overrides, unavailable stations and guide names", true, true, BuildLineupTable, PrintLineupTable},
      {ViewId::Matches, "matches", "Match report", "how each Sage channel matched a guide station, and what to check", false, true, BuildMatchReport, PrintMatchReport},
      {ViewId::ScanDiff, "scandiff", "Scan comparison", "where Sage's scan and the tuner scan disagree", false, true, BuildScanDiffReport, PrintScanDiffReport},
      {ViewId::Audit, "audit", "Lineup audit", "what in a provider's lineup needs attention", true, true, BuildAuditReport, PrintAuditReport},
      {ViewId::Devices, "devices", "", "the capture devices of the properties file", false, false, BuildDevicesTable, PrintDevicesTable},
      {ViewId::DataSources, "datasources", "", "the EPG data sources of the properties file", false, false, BuildDataSourcesTable, PrintDataSourcesTable},
      {ViewId::Files, "files", "", "which files were read, as what, with how many records, and why a load gave none",
       false, true, BuildFilesTable, PrintFilesTable},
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

BuiltView BuildView(ViewId id, const ViewContext& context) {
  BuiltView built = View(id).build(context);
  if (built.error) std::rethrow_exception(built.error);
  return built;
}

std::optional<Table> ShowView(ViewId id, TextPane& pane, const ViewContext& context) {
  const ViewInfo& view = View(id);
  BuiltView built = view.build(context);
  if (!built.refusal.empty()) {
    pane.ShowNotice(built.refusal);
    return std::nullopt;
  }
  view.print(built.table, pane);
  if (built.error) std::rethrow_exception(built.error);
  return std::move(built.table);
}

}  // namespace chanxref

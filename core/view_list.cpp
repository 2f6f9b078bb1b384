/*
 * Keeps one record per view and runs a view by its id. Views() holds the records in a
 * function-local static, and View and FindView look one up by id or by name. Run checks the files
 * the view needs through MissingFilesNotice before it calls the builder, then stamps the table
 * with the view's name, caption and provider, and picks a printer. BuildView returns that result
 * to the command line, while ShowView prints it into a pane first.
 */
#include "core/view_list.h"

#include <string>
#include <utility>

#include "core/reports/fixes_report.h"
#include "core/tables/lineup.h"
#include "core/reports/lineup_audit.h"
#include "core/loading/load_summary.h"
#include "core/loading/loading.h"
#include "core/reports/match_report.h"
#include "core/text/name_list.h"
#include "core/reports/scan_diff_report.h"
#include "core/state/state.h"
#include "core/tables/views.h"

namespace chanxref {

// A negative index is never chosen, whatever `chosen` says: (-1, true) gives provider_chosen false
// and no provider id. An index at or past Count() keeps provider_index but leaves provider_id at
// the context's default.
ViewContext ProviderContext(int provider_index, bool chosen) {
  ViewContext context;
  context.provider_index = provider_index;
  context.provider_chosen = chosen && provider_index >= 0;
  if (provider_index >= 0 && provider_index < ProviderList.Count()) {
    context.provider_id = ProviderList.Entry(provider_index);
  }
  // Set for every index, including one that names no provider.
  context.data_source_count = DataSourceList.Count();
  return context;
}

namespace {
// The load summary knows no views: it reads no context and never refuses.
BuiltView BuildFilesTable(const ViewContext&) { return {{}, FilesTable(), {}}; }
}  // namespace

// Built once, on the first call. The eleven entries name each ViewId once, so View finds every id
// here.
const std::vector<ViewInfo>& Views() {
  static const std::vector<ViewInfo> views = {
      {.id = ViewId::Zap2It,
       .name = "zap2it",
       .caption = "Zap2It Listing",
       .shows = "the guide's stations: name, channel and station number",
       .build = BuildZap2ItTable,
       .print = PrintZap2ItTable,
       .needs = {kZap2ItSlot},
       .refusal = "You must first identify a valid Zap2It text file."},
      {.id = ViewId::SiliconDust,
       .name = "silicondust",
       .caption = "SiliconDust Listing",
       .shows = "the tuner scan's programs, with the guide station of the same name",
       .build = BuildSiliconDustTable,
       .print = PrintSiliconDustTable,
       .needs = {kSiliconDustSlot}},
      {.id = ViewId::Remap,
       .name = "remap",
       .caption = "Remap Suggestions",
       .shows = "for each channel of Sage's scan, the guide channel and station to remap it to",
       .build = BuildRemapTable,
       .print = PrintRemapTable,
       .needs = {kZap2ItSlot, kSiliconDustSlot, kSageScanSlot},
       .refusal = "You must first identify the first three files."},
      {.id = ViewId::Lineup,
       .name = "lineup",
       .caption = "Lineup",
       .shows = "a provider's lineup with its overrides, unavailable stations and guide names",
       .build = BuildLineupTable,
       .print = PrintLineupTable,
       .cli_needs = {kSagePropertiesSlot},
       .takes_provider = true},
      {.id = ViewId::Matches,
       .name = "matches",
       .caption = "Match report",
       .shows = "how each Sage channel matched a guide station, and what to check",
       .build = BuildMatchReport,
       .print = PrintMatchReport,
       .needs = {kZap2ItSlot, kSiliconDustSlot, kSageScanSlot},
       .report = true},
      {.id = ViewId::ScanDiff,
       .name = "scandiff",
       .caption = "Scan comparison",
       .shows = "where Sage's scan and the tuner scan disagree",
       .build = BuildScanDiffReport,
       .print = PrintScanDiffReport,
       .needs = {kSiliconDustSlot, kSageScanSlot},
       .report = true},
      // Without a listing every station would be "not in listing".
      {.id = ViewId::Audit,
       .name = "audit",
       .caption = "Lineup audit",
       .shows = "what in a provider's lineup needs attention",
       .build = BuildAuditReport,
       .print = PrintAuditReport,
       .needs = {kZap2ItSlot, kSagePropertiesSlot},
       .report = true,
       .takes_provider = true},
      // The match needs no tuner scan: without one, channels match by number.
      {.id = ViewId::Fixes,
       .name = "fixes",
       .caption = "Fixes for Sage",
       .shows = "what Sage tunes for a provider's stations, what it should tune, and the line to paste",
       .build = BuildFixesReport,
       .print = PrintFixesReport,
       .needs = {kZap2ItSlot, kSageScanSlot, kSagePropertiesSlot},
       .report = true,
       .takes_provider = true},
      {.id = ViewId::Devices,
       .name = "devices",
       .caption = "Capture Devices",
       .shows = "the capture devices of the properties file",
       .build = BuildDevicesTable,
       .print = PrintDevicesTable,
       .needs = {kSagePropertiesSlot},
       .machine_formats = false},
      {.id = ViewId::DataSources,
       .name = "datasources",
       .caption = "Data Sources",
       .shows = "the EPG data sources of the properties file",
       .build = BuildDataSourcesTable,
       .print = PrintDataSourcesTable,
       .needs = {kSagePropertiesSlot},
       .machine_formats = false},
      {.id = ViewId::Files,
       .name = "files",
       .caption = "Files Read",
       .shows = "which files were read, as what, with how many records, and why a load gave none",
       .build = BuildFilesTable,
       .print = PrintFilesTable},
  };
  return views;
}

const ViewInfo& View(ViewId id) {
  for (const ViewInfo& view : Views()) {
    if (view.id == id) return view;
  }
  // Reached only for an id missing from the list; it then falls back to the first view, Zap2It.
  return Views().front();
}

// A linear scan over the eleven names, so "SiliconDust" and "SILICONDUST" both find "silicondust".
const ViewInfo* FindView(std::string_view name) {
  for (const ViewInfo& view : Views()) {
    if (SameTextIgnoreCase(view.name, name)) return &view;
  }
  return nullptr;
}

namespace {

// The sentence the view refuses with, or the empty text when every file it
// needs is loaded.
std::string Refusal(const ViewInfo& view) {
  // A view's own sentence replaces the notice only when something is missing. Remap without its
  // Sage scan says "You must first identify the first three files.", while ScanDiff, which has no
  // sentence, gives the notice that names the files. cli_needs is not checked here.
  std::string notice = MissingFilesNotice(view.needs);
  if (notice.empty() || view.refusal.empty()) return notice;
  return std::string(view.refusal);
}

BuiltView Run(const ViewInfo& view, const ViewContext& context) {
  std::string refusal = Refusal(view);
  // A refusal carries no table and no printer, so the caller must test the refusal before
  // printing.
  if (!refusal.empty()) return {MixedText(std::move(refusal)), {}, {}, nullptr};
  BuiltView built = view.build(context);
  built.table.view = view.name;
  built.table.caption = view.caption;
  // A provider the builder set stays; only a view that takes a provider gets the context's id.
  if (view.takes_provider && !built.table.provider) built.table.provider = context.provider_id;
  // A builder may return its own printer, and it takes precedence over the view's.
  if (built.print == nullptr) built.print = view.print;
  return built;
}

}  // namespace

BuiltView BuildView(ViewId id, const ViewContext& context) {
  BuiltView built = Run(View(id), context);
  // A refusal comes back in the result for the caller to report. Only an error the builder stored
  // is thrown, and the table built so far is then lost to the caller.
  if (built.error) std::rethrow_exception(built.error);
  return built;
}

std::optional<Table> ShowView(ViewId id, TextPane& pane, const ViewContext& context) {
  BuiltView built = Run(View(id), context);
  // The printer is never called on a refusal, so the pane keeps its earlier contents apart from
  // the notice.
  if (!built.refusal.empty()) {
    pane.ShowMixedNotice(built.refusal);
    return std::nullopt;
  }
  // Printing comes before the rethrow so that the rows built before the failure are visible in the
  // pane.
  built.print(built.table, pane);
  if (built.error) std::rethrow_exception(built.error);
  return std::move(built.table);
}

}  // namespace chanxref

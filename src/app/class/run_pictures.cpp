/*
 * Turns a stored archive's bytes into a PNG chart or CSV rows. Both functions parse the bytes,
 * make a fresh HeadlessGame and let DrawArchivedChart redraw the run, and they share nothing
 * between calls. They differ in what they keep: the frame left on the screen, or the text written
 * to the string passed in.
 */
#include "app/class/run_pictures.h"

#include <memory>

#include "app/replay_chart.h"
#include "platform/virtual/picture.h"
#include "records/archive_counter.h"

namespace tw::classroom {
namespace {

std::optional<Archive> Parsed(std::string_view bytes) {
  auto parsed = ParseArchive(bytes, "the archive");
  // The parser's reason for a failure is dropped here, so callers learn only that there is no
  // archive.
  if (auto* archive = std::get_if<Archive>(&parsed)) return std::move(*archive);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ChartPng(std::string_view bytes, std::int64_t number, char language, bool labels) {
  const auto archive = Parsed(bytes);
  if (!archive) return std::nullopt;
  // The screen's pages are large: on the heap, not on a server thread's stack.
  const auto headless = std::make_unique<HeadlessGame>();
  headless->game.state.Language = std::string(1, language);
  headless->game.state.LabelCurves = labels ? 1.0f : 0.0f;
  DrawArchivedChart(headless->game, *archive, ArchiveFileNameOf(static_cast<float>(number)));
  return EncodePalettePng(headless->screen().CurrentFrame());
}

std::optional<std::string> CurvesCsv(std::string_view bytes, std::int64_t number) {
  const auto archive = Parsed(bytes);
  if (!archive) return std::nullopt;
  const auto headless = std::make_unique<HeadlessGame>();
  headless->game.state.Language = "E";
  std::string csv;
  // The chart is drawn here too, but its frame is never encoded.
  DrawArchivedChart(headless->game, *archive, ArchiveFileNameOf(static_cast<float>(number)), &csv);
  return csv;
}

}  // namespace tw::classroom

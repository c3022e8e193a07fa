#include "archive/load_problems.h"

#include <map>
#include <memory>
#include <optional>

#include "archive/archive_check.h"
#include "archive/archive_scan.h"
#include "archive/reader_messages.h"
#include "archive/reader_state.h"

namespace {

// Failures of the archive as a whole: every load from it fails the same way.
bool FailsTheWholeArchive(const LoadRecord& record) {
  if (record.failure != LoadFailure::Extraction) return false;
  switch (record.extraction.error) {
    case ReadError::CannotOpen:
    case ReadError::NotRar:
    case ReadError::ArchiveHeaderCut:
    case ReadError::OldFormat:
      return true;
    default:
      return false;
  }
}

bool SameEntry(const std::string& a, const std::string& b) {
  return CompareEntryName(a.c_str(), b.c_str()) == 0;
}

std::string Entries(size_t count) {
  return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

// What the walk over an archive's headers found: the entries it passed intact, and every
// place where the structure is damaged, in the order of the file. Nothing is decoded.
struct HeaderWalk {
  bool read = false;
  std::vector<std::string> intact;
  std::vector<CheckedItem> damage;
};

HeaderWalk WalkHeaders(const std::string& path) {
  // A reader of its own: the process-wide one keeps its place in the archives for the loads
  // still to come, and what this walk finds is no extraction's business (nor the log's).
  auto reader = std::make_unique<ReaderState>();
  MessageScope quiet(reader->messages);
  ArchiveCheck check;
  std::string failure;
  HeaderWalk walk;
  walk.read = CheckArchive(*reader, path.c_str(), CheckOptions{}, &check, &failure);
  for (const CheckedItem& item : check.items) {
    if (item.kind == CheckedItem::Kind::Damage || !item.Ok()) {
      walk.damage.push_back(item);
    } else if (item.kind == CheckedItem::Kind::Entry) {
      walk.intact.push_back(item.name);
    }
  }
  return walk;
}

// What is wrong at a damaged place: an entry's own words name the entry.
std::string DamageWords(const CheckedItem& item) {
  std::string where = "damaged at offset " + std::to_string(item.offset) + ": ";
  if (item.kind != CheckedItem::Kind::Entry) return where + DescribeCheckProblem(item);
  switch (item.problem) {
    case CheckProblem::DataCut:
      return where + "the file ends inside the data of \"" + item.name + "\" (" +
             std::to_string(item.value) + " bytes, " + std::to_string(item.other) + " left)";
    case CheckProblem::HeaderCrc:
      return where + "the header of \"" + item.name + "\" is damaged: its CRC does not match";
    default:
      return where + "the header of an entry is damaged: a name of " + std::to_string(item.value) +
             " bytes does not fit in " + std::to_string(item.other) + " header bytes";
  }
}

// The damaged place that explains why the load of `name` failed, or none when the entry
// failed on its own: it lies intact in the structure, or the structure is whole.
std::optional<CheckedItem> DamageBehind(const HeaderWalk& walk, const std::string& name) {
  if (!walk.read || walk.damage.empty()) return std::nullopt;
  for (const std::string& intact : walk.intact) {
    if (SameEntry(intact, name)) return std::nullopt;
  }
  for (const CheckedItem& item : walk.damage) {
    if (item.kind == CheckedItem::Kind::Entry && SameEntry(item.name, name)) return item;
  }
  // Not in the readable part: the first damage is where the walk lost its way.
  return walk.damage.front();
}

std::string PathOf(const std::string& folder, const std::string& archive) {
  return folder.empty() ? archive : folder + "/" + archive;
}

// A cause that stands behind failed loads: one per archive that fails as a whole, one per
// damaged place in an archive's structure.
struct Cause {
  std::string key;   // the archive, and the damaged place's offset
  std::string text;  // the archive and what is wrong with it
};

// Finds the cause behind each failed load, walking the headers of each archive at most once.
class CauseFinder {
 public:
  explicit CauseFinder(const std::string& folder) : folder_(folder) {}

  // The cause behind the failed load, or nothing when the entry failed on its own.
  std::optional<Cause> CauseOf(const LoadRecord& record) {
    if (FailsTheWholeArchive(record)) {
      return Cause{record.archive, record.archive + ": " + ExtractionProblem(record.extraction)};
    }
    if (record.failure != LoadFailure::Extraction) return std::nullopt;
    std::optional<CheckedItem> damage = DamageBehind(Walk(record.archive), record.name);
    if (!damage) return std::nullopt;
    return Cause{record.archive + "@" + std::to_string(damage->offset),
                 record.archive + ": " + DamageWords(*damage)};
  }

 private:
  const HeaderWalk& Walk(const std::string& archive) {
    auto walk = walks_.find(archive);
    if (walk == walks_.end())
      walk = walks_.emplace(archive, WalkHeaders(PathOf(folder_, archive))).first;
    return walk->second;
  }

  std::string folder_;
  std::map<std::string, HeaderWalk> walks_;
};

}  // namespace

std::vector<LoadProblemLine> DescribeLoadProblems(const std::vector<LoadRecord>& records,
                                                  const std::string& folder) {
  CauseFinder finder(folder);
  std::vector<LoadProblemLine> lines;
  std::map<std::string, size_t> lineOf;   // a cause's key -> its line
  std::map<std::string, size_t> spoiled;  // a cause's key -> the loads it spoiled
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].Loaded()) continue;
    std::optional<Cause> cause = finder.CauseOf(records[i]);
    if (!cause) {
      lines.push_back(LoadProblemLine{i, DescribeLoadProblem(records[i])});
      continue;
    }
    if (lineOf.emplace(cause->key, lines.size()).second) {
      lines.push_back(LoadProblemLine{i, cause->text});
    }
    ++spoiled[cause->key];
  }
  // Each cause's line ends with how many loads it spoiled, known once all are seen.
  for (const auto& [key, line] : lineOf) {
    lines[line].text += "; " + Entries(spoiled[key]) + " cannot be loaded from it";
  }
  return lines;
}

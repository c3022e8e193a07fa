// Writing a RAR 2.0 archive: marker, archive header, one entry header and its packed data per
// file, and the end-of-archive block.
//
// The entries' bytes are read and packed in pieces (see MaxPiece) and the archive goes out as
// it is made, so the memory needed does not grow with the input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rar_writer {

enum class Method { Store, Fast, Normal, Best };

struct ArchiveOptions {
  Method method = Method::Normal;
  bool solid = false;
  bool audio_auto = true;
  std::string password;  // empty: not enciphered
  bool alternative_marker = false;
};

// The bytes of one entry, read front to back in pieces. An entry of its own whose packed
// data does not come out smaller than it is stored instead, and read a second time.
class EntrySource {
 public:
  virtual ~EntrySource() = default;
  virtual uint64_t Size() const = 0;
  // Fills out with the next `size` bytes; false, with the reason in *error, when it cannot.
  virtual bool Read(uint8_t* out, size_t size, std::string* error) = 0;
  // Goes back to the first byte.
  virtual bool Rewind(std::string* error) = 0;
};

// Where the archive goes. An entry header is written again once its packed size and data
// checksum are known, and an entry stored after all is written over its packed data, so
// the output must be able to go back.
class ArchiveOutput {
 public:
  virtual ~ArchiveOutput() = default;
  // Writes at the current offset and moves past the bytes written.
  virtual bool Write(const uint8_t* data, size_t size, std::string* error) = 0;
  virtual uint64_t Offset() const = 0;
  virtual bool Seek(uint64_t offset, std::string* error) = 0;
  // Drops every byte from the current offset on.
  virtual bool Truncate(std::string* error) = 0;
};

struct EntryInput {
  std::string name;  // as stored, e.g. "pictures\\name.tga"
  EntrySource* source;
};

// Called after every piece with the number of input bytes (of all entries) done so far.
using ProgressFunction = std::function<void(uint64_t done)>;

// Why an archive was not written.
enum class WriteError : uint8_t {
  None,
  Input,         // an entry's source could not be read: reason holds its words
  Output,        // the output could not be written: reason holds its words
  EntryChanged,  // an entry read a second time gave other bytes; entry names it
};

struct WriteResult {
  WriteError error = WriteError::None;
  std::string reason;  // Input, Output: what the source or the output said
  std::string entry;   // EntryChanged: the entry's name

  bool Ok() const { return error == WriteError::None; }
};

// What went wrong, in one sentence ("cannot write 'a.rar': No space left on device"). Only
// for a result that is not Ok().
std::string DescribeWriteFailure(const WriteResult& result);

// Writes the whole archive to output. When the result is not Ok() the output holds a part of
// an archive. Entry names must be 1..259 bytes long and the data below 4 GiB; the caller
// checks (see CheckEntry).
WriteResult WriteArchive(const std::vector<EntryInput>& entries, const ArchiveOptions& options,
                         ArchiveOutput& output, const ProgressFunction& progress = {});

// Why an entry cannot be stored.
enum class EntryProblem : uint8_t {
  None,
  EmptyName,
  NameTooLong,  // more than 259 bytes
  TooLarge,     // 4 GiB or more
};

// Whether an entry of this name and size can be stored.
EntryProblem CheckEntry(const std::string& name, uint64_t size);
// What is wrong with the entry `name`, in a few words. Only for a problem other than None.
std::string DescribeEntryProblem(EntryProblem problem, const std::string& name);

// An entry held in memory, and the whole archive of such entries as bytes.
struct ArchiveEntry {
  std::string name;
  std::vector<uint8_t> data;
};

inline EntryProblem CheckEntry(const ArchiveEntry& entry) {
  return CheckEntry(entry.name, entry.data.size());
}

std::vector<uint8_t> BuildArchive(const std::vector<ArchiveEntry>& entries,
                                  const ArchiveOptions& options);

// The entries of an archive that is not solid are packed each on its own: archives of one
// entry each, built apart (on several threads, say) with the same options, join into the
// archive of all of those entries in that order, byte for byte. Takes at least one archive.
std::vector<uint8_t> JoinArchives(const std::vector<std::vector<uint8_t>>& single_entry_archives);

}  // namespace rar_writer

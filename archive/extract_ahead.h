// Extraction ahead of need, on a second thread.
//
// A caller that knows which entries it will ask for, and in which order, names them in
// advance; a worker thread extracts them in that order, each on a ReaderState of its own, into
// a queue of a few entries. ExtractFile and ExtractFileChecked then hand out the next entry of
// the queue when it is the one asked for, as if they had extracted it themselves at that
// moment: the same block, size and result (LastExtractionResult), the same messages
// (ExtractionMessages), the same log entries written then and in that order, and a check
// shown the same first bytes once. A request for anything else ends the extraction ahead:
// the worker is stopped, what it extracted is dropped unseen, and that request and every one
// after it are extracted in place as before.
//
// While the worker runs it alone uses the reader's shared parts (the kept resume points, the
// log's state); the thread that started it extracts only through the queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/first_bytes.h"

// One extraction to make ahead: ExtractFileChecked's arguments (no check when count is 0).
// The check must give the same answer as the one the request will bring.
struct AheadRequest {
  std::string archive;
  std::string name;
  uint32_t firstBytes = 0;
  FirstBytesCheck check;
  // Work the worker does on the extracted bytes, once extracted whole, before the request
  // takes them: it may read them, never change them.
  std::function<void(const uint8_t* block, uint32_t size)> prepare;
};

// Starts the worker on plan. It extracts ahead of the requests until the entries waiting hold
// `queuedBytes` or more (the last one may take them past it). The extraction log opens where
// the first extraction in place would have opened it: at the first entry taken, or at the
// first request after the worker was stopped. Ends an extraction ahead under way.
void StartExtractingAhead(std::vector<AheadRequest> plan, size_t queuedBytes);
// Stops the worker and drops what it extracted and nobody took. Safe when none runs.
void StopExtractingAhead();
// True while a worker's extractions can be taken.
bool ExtractingAhead();

// For ExtractFile and ExtractFileChecked: when the next planned entry is this request's,
// waits for it and hands it out as described above (true); otherwise ends the extraction
// ahead (false) and the caller extracts in place.
bool TakeExtractedAhead(const char* entry_name, const char* archive_path, const char* password,
                        uint32_t count, const FirstBytesCheck* check, uint8_t** block,
                        uint32_t* size, int32_t* ok);

// How many requests were handed out from the worker, and how many ended an extraction ahead,
// since the process started (for tests and measurements).
struct AheadCounts {
  size_t taken = 0;
  size_t missed = 0;
};
AheadCounts ExtractedAheadCounts();

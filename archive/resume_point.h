// Resuming a walk where the last extraction from the same archive ended.
//
// A solid archive is one stream: an entry decodes only with the window, the tables, the
// recent distances and the audio predictor that the entries before it left behind, so a
// walk decodes every entry before the wanted one. The state a walk has once it has passed
// entry k is the same whichever later entry it is heading for. So after an extraction the
// reader keeps that state with the file position after the entry, one kept point per
// archive, and a request for a later entry of the same unchanged file goes on from there:
// the entries in between are still decoded (their bytes fill the window), those before are
// not decoded again. The messages the skipped part of the walk logged are logged again, so
// the log reads exactly as after a walk from the first block. In an archive that is not
// solid only the scan of the headers is skipped.
//
// A walk starts from the first block instead when the file is another one or has changed
// (device, inode, size, modification and change times), when the password differs, when
// the wanted entry lies among the entries already passed, and after a failed extraction.
// A kept point holds the window (1 MiB) and the decoder state of a solid archive, the names
// passed and the skipped messages; at most MaxResumePoints archives are kept.
#pragma once

#include <cstddef>

#include "archive/reader_state.h"

inline constexpr size_t MaxResumePoints = 4;

// After the marker and the archive header of reader.extraction.archive have been read: true
// when the walk goes on from the kept point of this archive (window, decoder state and file
// position restored, the skipped messages logged again), false when it is to start from the
// first block (a kept point that does not fit is dropped).
bool ResumeWalk(ReaderState& reader);

// For every entry the walk reaches, once the found flag is set and before the entry is
// processed.
void NoteEntryReached(ReaderState& reader);

// At the end of every extraction, before the password is cleared: after a success keeps the
// point behind the wanted entry for the next call (the window goes with it in a solid
// archive), otherwise drops the archive's point; releases the window when it is not kept.
void EndWalk(ReaderState& reader, bool ok);

// Whether the last extraction of the process-wide reader went on from a kept point (for tests
// and measurements).
bool LastWalkResumed();

// Releases every kept point and its window (at shut-down; tests start afresh with it).
void ReleaseResumePoints();

// Start-up's loads made ahead of need on a second core (archive/extract_ahead.h).
#pragma once

// Starts extracting every entry of start-up, in its load order, ahead of the loads, with the
// check the image loads make (the TGA header within the largest texture). Needs the OpenGL
// context (for that size). Nothing where there are no threads (the browser) or with
// ZYT_LOAD_AHEAD=0 in the environment: every load then extracts in place.
void StartLoadingAhead();
// Stops it, dropping what was not taken (start-up ended early, or shut-down).
void StopLoadingAhead();

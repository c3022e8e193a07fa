// Start-up's loads made ahead of need on a second core (archive/extract_ahead.h).
#pragma once

// Starts extracting every entry of start-up, in its load order, ahead of the loads, with the
// check the image loads make (the TGA header within the largest texture). It may start before
// the OpenGL context exists: images are taken as fitting up to a side every context holds
// until KnowTextureLimit. Nothing where there are no threads (the browser) or with
// ZYT_LOAD_AHEAD=0 in the environment: every load then extracts in place.
void StartLoadingAhead();
// Tells the loads ahead how large a texture may be (needs the OpenGL context).
void KnowTextureLimit();
// Stops it, dropping what was not taken (start-up ended early, or shut-down).
void StopLoadingAhead();

// Frames paced to the display's refresh.
//
// Where the buffer swap waits for the display's refresh (vertical sync), frames run at the
// refresh rate by themselves. Where it returns at once (software renderers, remote desktops,
// drivers that ignore the swap interval), frames would run back to back as fast as they can
// be drawn, and a still menu would keep a core busy. With pacing on, the loop starts a frame
// no sooner than one refresh period after the last one started and waits for messages
// meanwhile, handling each as it comes. Under vertical sync the next frame is already due
// when the loop asks, so nothing waits. The screens time everything by the tick count they
// read in each frame, so pacing changes when frames run, not what they do.
#pragma once

#include <cstdint>

// Refresh rate assumed when the display reports none.
inline constexpr uint32_t DefaultRefreshRate = 60;

// Paces the loop's frames to refreshRate frames a second (0: DefaultRefreshRate).
void StartFramePacing(uint32_t refreshRate);
// Frames run back to back again (the state at program start).
void StopFramePacing();

// Milliseconds the loop waits for messages before the next frame may start; 0 when it may
// start now.
uint32_t FrameWaitMilliseconds();
// The loop starts a frame now.
void NoteFrameStart();

// How many waits pacing has asked for since it was started.
uint64_t FramePacingWaits();

// Inside the sound layer: what each platform does with the mix. The layer's calls
// (sound_output.cpp) keep the state and the rules; these open, start and close the system's
// audio device, which pulls the mix, and run the null output, which renders the mix in real
// time and discards it. Both render at the frequency SoundInit was given (SoundRate).
#pragma once

#include <cstdint>

// Opens the audio output numbered `device` (SoundDefaultDevice for the system's default, 0
// up for the system's list), paused. False when there is none to open.
bool OpenAudioDevice(int32_t device, uint32_t frequency);

// Lets the open audio device pull the mix.
void StartAudioDevice();

// Closes the audio device; no mixing for it runs after this returns.
void CloseAudioDevice();

// Lets go of the system's audio, which OpenAudioDevice takes up and keeps up even when the
// device fails to open (so that a second try does not wait for it again); SoundFree calls
// this whether or not a device is open.
void ReleaseSystemAudio();

// Starts rendering the mix in step with the wall clock, discarding it.
void StartNullOutput();

// Stops the null output; no mixing for it runs after this returns. Nothing when it runs not.
void StopNullOutput();

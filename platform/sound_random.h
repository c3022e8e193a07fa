// The random variations a module may ask for (an instrument's random volume and panning
// swing, random vibrato waveforms), made repeatable for the render device.
#pragma once

// From now on the decoder's random numbers come from one fixed sequence, so that the same
// modules loaded and rendered in the same order give the same samples on every run. Takes
// effect for the modules loaded afterwards; the first module loaded in the process fixes the
// decoder's generator, so call it before any module loads.
//
// Returns whether the sequence is fixed: a device drawn right after switching it on, both in
// this program and through the name every shared library's call binds to, must give the
// sequence's first numbers. False in a build with a C++ library other than GCC's, whose
// device this replaces, or when the calls bind elsewhere.
bool SoundFixRandomSequence();

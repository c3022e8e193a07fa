// The generator's jobs, one list per part of the pack. Each list is defined beside the
// drawing code it runs.
#pragma once

#include <vector>

#include "content/generate/generator.h"

// Backgrounds, loading screen and quit panel.
std::vector<Job> InterfaceJobs();
// Buttons, scroll bar, player, cursor and its shadow.
std::vector<Job> ControlJobs();
// "font.tga".
std::vector<Job> FontJobs();
// The three pre-rendered text pages.
std::vector<Job> TextPageJobs();
// The comment images of the interface, the pictures and the modules.
std::vector<Job> CommentJobs();
// The demo pack's sixteen pictures, each as its source file.
std::vector<Job> PictureJobs();

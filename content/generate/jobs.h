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
// The sixteen pictures and their thumbnails; each job also leaves its thumbnail's canvas in
// `thumbnails` (for the info page), so these run before the others.
std::vector<Job> PictureJobs(std::vector<Canvas>* thumbnails);
// The seven modules, copied from the files the Debian packages install.
std::vector<Job> ModuleJobs();

// The window's icon: the one installed beside the program for the desktop entry.
#pragma once

// Gives the window the installed icon; a program run from where no icon lies keeps none.
void ShowInstalledIcon();

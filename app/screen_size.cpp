/*
 * Defines the screen's width and height as globals that stay writable.
 */
#include "app/screen_size.h"

int32_t ScreenWidth = 800;
int32_t ScreenHeight = 600;

// PNG files from pixels in the decoder's and OpenGL's order: R, G, B, A bytes, row 0 at the
// bottom. The file shows the picture upright (a PNG starts with its top row).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes the width x height pixels as an 8-bit RGBA PNG file at path, through a temporary
// file renamed onto it when complete. False when the file cannot be written, with the reason
// in why (when given); what was at path is then untouched.
bool WritePngFile(const std::string& path, uint32_t width, uint32_t height, const uint8_t* rgba,
                  std::string* why = nullptr);

// Writes the same PNG to an open stream (a file, or standard output). False when libpng or
// the stream fails; the caller closes the stream.
bool WritePngRows(FILE* file, uint32_t width, uint32_t height, const uint8_t* rgba);

// Reads a PNG file as 8-bit RGBA rows from the top down. False when it cannot be read.
bool ReadPngFile(const std::string& path, uint32_t* width, uint32_t* height,
                 std::vector<uint8_t>* rgba);

// A PNG file written through a temporary file, whichever encoder writes the rows.
#include <cerrno>
#include <cstring>

#include "files/careful_output.h"
#include "gfx/png_file.h"

bool WritePngFile(const std::string& path, uint32_t width, uint32_t height, const uint8_t* rgba,
                  std::string* why) {
  // Through a temporary file: a failure half-way leaves what was at path untouched.
  CarefulOutput out;
  if (out.Open(path)) {
    errno = 0;
    if (!WritePngRows(out.Stream(), width, height, rgba)) {
      int error = errno;
      out.Discard();
      if (why != nullptr) *why = error != 0 ? std::strerror(error) : "the PNG encoder failed";
      return false;
    }
    if (out.Commit()) return true;
  }
  if (why != nullptr) *why = std::strerror(out.Failure().error);
  return false;
}

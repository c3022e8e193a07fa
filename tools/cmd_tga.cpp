// zyt tga SOURCE [--alpha N] [--key R,G,B] -o OUT
//
// Decodes a TGA image with the viewer's decoder and its rules (alpha, colour key, rows in file
// order) and prints "W H". SOURCE is a .tga file or ARCHIVE:ENTRY. OUT ending in ".rgba" gets
// the raw pixels as decoded (4 bytes a pixel, first row first); OUT ending in ".png" gets a
// PNG shown upright, that is with the decoder's last row at the top.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "gfx/png_file.h"
#include "gfx/tga.h"
#include "tools/commands.h"

namespace {

struct TgaOptions {
  std::string source;
  std::string output;
  uint8_t alpha = 255;
  bool keyOn = false;
  uint8_t key[3] = {0, 0, 0};
};

struct DecodedImage {
  uint8_t* pixels = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  ~DecodedImage() { std::free(pixels); }
};

bool EndsWith(const std::string& text, const char* suffix) {
  size_t length = std::strlen(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// A decimal byte value 0..255 with nothing else around it.
bool ParseByte(const std::string& text, uint8_t* value) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  int number = std::atoi(text.c_str());
  if (number > 255) return false;
  *value = static_cast<uint8_t>(number);
  return true;
}

bool ParseKey(const std::string& text, uint8_t key[3]) {
  size_t first = text.find(',');
  size_t second = first == std::string::npos ? first : text.find(',', first + 1);
  if (second == std::string::npos) return false;
  return ParseByte(text.substr(0, first), &key[0]) &&
         ParseByte(text.substr(first + 1, second - first - 1), &key[1]) &&
         ParseByte(text.substr(second + 1), &key[2]);
}

bool ParseArguments(int argc, char** argv, TgaOptions* options) {
  for (int i = 0; i < argc; ++i) {
    std::string argument = argv[i];
    bool hasValue = i + 1 < argc;
    if (argument == "--alpha" && hasValue) {
      if (!ParseByte(argv[++i], &options->alpha)) {
        std::fprintf(stderr, "zyt tga: --alpha takes a number from 0 to 255\n");
        return false;
      }
    } else if (argument == "--key" && hasValue) {
      if (!ParseKey(argv[++i], options->key)) {
        std::fprintf(stderr, "zyt tga: --key takes R,G,B, each from 0 to 255\n");
        return false;
      }
      options->keyOn = true;
    } else if (argument == "-o" && hasValue) {
      options->output = argv[++i];
    } else if (argument.size() > 1 && argument[0] == '-') {
      std::fprintf(stderr, "zyt tga: unknown or incomplete option '%s'\n", argument.c_str());
      return false;
    } else if (options->source.empty()) {
      options->source = argument;
    } else {
      std::fprintf(stderr, "zyt tga: more than one source given ('%s')\n", argument.c_str());
      return false;
    }
  }
  if (options->source.empty() || options->output.empty()) {
    std::fprintf(stderr, "zyt tga: %s\nusage: zyt tga SOURCE [--alpha N] [--key R,G,B] -o OUT\n",
                 options->source.empty() ? "no SOURCE given" : "no output given (-o OUT)");
    return false;
  }
  if (!EndsWith(options->output, ".rgba") && !EndsWith(options->output, ".png")) {
    std::fprintf(stderr, "zyt tga: OUT must end in .rgba or .png: '%s'\n", options->output.c_str());
    return false;
  }
  return true;
}

// Why the reader could not extract the entry, in its own words (the opening and closing lines
// of each extraction left out).
void PrintReaderMessages(const std::string& entry, const std::string& archive) {
  bool any = false;
  for (const std::string& message : ExtractionMessages()) {
    if (message.rfind("Extracting >", 0) == 0) continue;
    if (message.rfind("Error - couldn't extract >", 0) == 0) continue;
    std::fprintf(stderr, "zyt tga: %s\n", message.c_str());
    any = true;
  }
  if (!any) {
    std::fprintf(stderr, "zyt tga: no entry '%s' in '%s'\n", entry.c_str(), archive.c_str());
  }
}

// A file of that name is read as it is; otherwise ARCHIVE:ENTRY goes through the archive
// reader exactly as the viewer's loads do.
bool Decode(const TgaOptions& options, DecodedImage* image) {
  const std::string& source = options.source;
  uint8_t keyOn = options.keyOn ? 1 : 0;
  std::error_code error;
  if (std::filesystem::is_regular_file(source, error)) {
    std::ifstream in(source, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (!in.eof() && !in) {
      std::fprintf(stderr, "zyt tga: cannot read '%s'\n", source.c_str());
      return false;
    }
    if (DecodeTgaBlock(bytes.data(), bytes.size(), &image->pixels, &image->width, &image->height,
                       options.alpha, keyOn, options.key[0], options.key[1], options.key[2])) {
      return true;
    }
    std::fprintf(stderr,
                 "zyt tga: '%s' is not a TGA image this decoder accepts (type 2 or 10, 24 or "
                 "32 bits, complete)\n",
                 source.c_str());
    return false;
  }

  size_t colon = source.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == source.size()) {
    std::fprintf(stderr, "zyt tga: no such file '%s' (an archive entry is ARCHIVE:ENTRY)\n",
                 source.c_str());
    return false;
  }
  std::string archive = source.substr(0, colon);
  std::string entry = source.substr(colon + 1);
  if (!std::filesystem::is_regular_file(archive, error)) {
    std::fprintf(stderr, "zyt tga: no such archive '%s'\n", archive.c_str());
    return false;
  }
  // The two steps of DecodeTga, taken one by one so that each failure gets its own words.
  ClearExtractionMessages();
  uint8_t* block = nullptr;
  uint32_t size = 0;
  if (!ExtractFile(&block, &size, entry.c_str(), archive.c_str(), nullptr)) {
    PrintReaderMessages(entry, archive);
    return false;
  }
  bool decoded =
      DecodeTgaBlock(block, size, &image->pixels, &image->width, &image->height, options.alpha,
                     keyOn, options.key[0], options.key[1], options.key[2]);
  std::free(block);
  if (decoded) return true;
  std::fprintf(stderr,
               "zyt tga: entry '%s' of '%s' is not a TGA image this decoder accepts (type 2 or "
               "10, 24 or 32 bits, complete)\n",
               entry.c_str(), archive.c_str());
  return false;
}

bool WriteRgba(const std::string& path, const DecodedImage& image) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  size_t bytes = size_t{image.width} * image.height * 4;
  bool written = std::fwrite(image.pixels, 1, bytes, file) == bytes;
  return std::fclose(file) == 0 && written;
}

bool WritePng(const std::string& path, const DecodedImage& image) {
  return WritePngFile(path, image.width, image.height, image.pixels);
}

}  // namespace

int TgaCommand(int argc, char** argv) {
  TgaOptions options;
  if (!ParseArguments(argc, argv, &options)) return 2;
  DecodedImage image;
  if (!Decode(options, &image)) return 1;

  bool png = EndsWith(options.output, ".png");
  if (png && (image.width == 0 || image.height == 0)) {
    std::fprintf(stderr, "zyt tga: the image is %u x %u; a PNG cannot be empty\n", image.width,
                 image.height);
    return 1;
  }
  // Written beside OUT first and renamed when complete, so that a failure leaves no partial
  // file and an existing OUT untouched.
  std::string partial = options.output + ".partial";
  bool written = png ? WritePng(partial, image) : WriteRgba(partial, image);
  std::error_code error;
  if (written) std::filesystem::rename(partial, options.output, error);
  if (!written || error) {
    std::fprintf(stderr, "zyt tga: cannot write '%s'\n", options.output.c_str());
    std::filesystem::remove(partial, error);
    return 1;
  }
  std::printf("%u %u\n", image.width, image.height);
  return 0;
}

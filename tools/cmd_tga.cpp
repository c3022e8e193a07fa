// zyt tga SOURCE [--alpha N] [--key R,G,B] [--max-pixels N] [-p PASSWORD] -o OUT
//
// Decodes a TGA image with the viewer's decoder and its rules (alpha, colour key, rows in file
// order) and prints "W H". SOURCE is a .tga file or ARCHIVE:ENTRY. OUT ending in ".rgba" gets
// the raw pixels as decoded (4 bytes a pixel, first row first); OUT ending in ".png" gets a
// PNG shown upright, that is with the decoder's last row at the top; OUT "-" is a PNG on
// standard output (and "W H" goes to stderr). An image of more than --max-pixels pixels (2^28
// unless given) is refused from its header, before it is decoded.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "gfx/png_file.h"
#include "gfx/tga.h"
#include "tools/cli.h"
#include "tools/commands.h"
#include "tools/output_file.h"
#include "tools/reader_words.h"

namespace {

// Like common image tools' limits: 2^28 pixels are 1 GiB of decoded RGBA.
constexpr uint64_t DefaultMaxPixels = uint64_t{1} << 28;

struct TgaOptions {
  std::string source;
  std::string output;
  uint8_t alpha = 255;
  bool keyOn = false;
  uint8_t key[3] = {0, 0, 0};
  std::string password;
  uint64_t maxPixels = DefaultMaxPixels;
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

// A decimal count with nothing else around it.
bool ParseCount(const std::string& text, uint64_t* value) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *value = std::strtoull(text.c_str(), nullptr, 10);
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

bool ParseArguments(const CommandLine& args, TgaOptions* options) {
  const CommandSpec& syntax = *FindCommandSpec("tga");
  if (const char* v = args.Value("--alpha"); v != nullptr && !ParseByte(v, &options->alpha)) {
    return UsageError(syntax, "--alpha takes a number from 0 to 255, not '%s'", v), false;
  }
  if (const char* v = args.Value("--key")) {
    if (!ParseKey(v, options->key)) {
      return UsageError(syntax, "--key takes R,G,B, each from 0 to 255, not '%s'", v), false;
    }
    options->keyOn = true;
  }
  if (const char* v = args.Value("--max-pixels");
      v != nullptr && !ParseCount(v, &options->maxPixels)) {
    return UsageError(syntax, "--max-pixels takes a whole number of pixels, not '%s'", v), false;
  }
  if (const char* v = args.Value("--output")) options->output = v;
  if (const char* v = args.Value("--password")) options->password = v;
  if (args.operands.size() > 1) {
    return UsageError(syntax, "more than one source given ('%s')", args.operands[1].c_str()), false;
  }
  if (args.operands.empty()) return UsageError(syntax, "no SOURCE given"), false;
  options->source = args.operands[0];
  if (options->output.empty()) return UsageError(syntax, "no output given (-o OUT)"), false;
  if (options->output != "-" && !EndsWith(options->output, ".rgba") &&
      !EndsWith(options->output, ".png")) {
    return UsageError(syntax,
                      "OUT must end in .rgba or .png, or be - (a PNG on standard output): "
                      "'%s'",
                      options->output.c_str()),
           false;
  }
  return true;
}

// A source is a file of that name, or else ARCHIVE:ENTRY.
struct SourceParts {
  bool is_file = true;
  std::string archive;
  std::string entry;
};

bool SplitSource(const std::string& source, SourceParts* parts) {
  std::error_code error;
  if (std::filesystem::exists(source, error)) return true;
  size_t colon = source.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == source.size()) {
    ComplainAboutFile("open", source, ENOENT);
    return false;
  }
  parts->is_file = false;
  parts->archive = source.substr(0, colon);
  parts->entry = source.substr(colon + 1);
  return ArchiveReadable(parts->archive);
}

// An image of more pixels than the limit is refused from its header, before it is decoded.
// A header the decoder refuses passes here: the decoder then says so.
bool WithinPixelLimit(const TgaOptions& options, const uint8_t* bytes, size_t size,
                      const std::string& what) {
  uint32_t width = 0, height = 0;
  if (!ReadTgaSize(bytes, size, &width, &height)) return true;
  uint64_t pixels = uint64_t{width} * height;
  if (pixels <= options.maxPixels) return true;
  Complain("%s is %u x %u = %llu pixels, more than the limit of %llu (--max-pixels N changes it)",
           what.c_str(), width, height, static_cast<unsigned long long>(pixels),
           static_cast<unsigned long long>(options.maxPixels));
  return false;
}

// Up to count bytes from the start of a file; fewer when it is shorter or cannot be read
// (reading it whole then says why).
std::vector<uint8_t> FileStart(const std::string& path, size_t count) {
  std::vector<uint8_t> bytes(count);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  size_t got = file == nullptr ? 0 : std::fread(bytes.data(), 1, count, file);
  if (file != nullptr) std::fclose(file);
  bytes.resize(got);
  return bytes;
}

bool DecodeBytes(const TgaOptions& options, const uint8_t* bytes, size_t size,
                 DecodedImage* image) {
  PixelRule rule{.alpha = options.alpha,
                 .colourKey = options.keyOn,
                 .key = {options.key[0], options.key[1], options.key[2]}};
  TgaResult decoded = DecodeTgaBlock(bytes, size, rule);
  if (!decoded.Ok()) return false;
  image->pixels = decoded.pixels;
  image->width = decoded.width;
  image->height = decoded.height;
  return true;
}

// A file is read as it is; an entry goes through the archive reader exactly as the viewer's
// loads do (the two steps of DecodeTga, one by one, so that each failure gets its own words).
bool Decode(const TgaOptions& options, const SourceParts& source, DecodedImage* image) {
  const char* refusal =
      "is not a TGA image this decoder accepts (type 2 or 10, 24 or 32 bits, "
      "complete)";
  if (source.is_file) {
    // The header first: a picture over the limit is refused without reading its pixels.
    std::vector<uint8_t> header = FileStart(options.source, TgaHeaderSize);
    if (!WithinPixelLimit(options, header.data(), header.size(), "'" + options.source + "'")) {
      return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(options.source, &bytes)) return false;
    if (DecodeBytes(options, bytes.data(), bytes.size(), image)) return true;
    Complain("'%s' %s", options.source.c_str(), refusal);
    return false;
  }
  // The limit is checked on the header as soon as the reader has its bytes, before the
  // pixels are unpacked.
  std::string what = "the entry '" + source.entry + "' of '" + source.archive + "'";
  bool allowed = true;
  auto within = [&](const uint8_t* bytes, uint32_t size) {
    allowed = WithinPixelLimit(options, bytes, size, what);
    return allowed;
  };
  uint8_t* block = nullptr;
  uint32_t size = 0;
  const char* password = options.password.empty() ? nullptr : options.password.c_str();
  if (!ExtractFileChecked(&block, &size, source.entry.c_str(), source.archive.c_str(), password,
                          TgaHeaderSize, within)) {
    if (allowed) {
      Complain("%s",
               ExtractionFailure(source.archive, source.entry, password, LastExtractionResult())
                   .c_str());
    }
    return false;
  }
  bool decoded = DecodeBytes(options, block, size, image);
  std::free(block);
  if (decoded) return true;
  Complain("the entry '%s' of '%s' %s", source.entry.c_str(), source.archive.c_str(), refusal);
  return false;
}

}  // namespace

int TgaCommand(const CommandLine& args) {
  TgaOptions options;
  if (!ParseArguments(args, &options)) return 2;
  SourceParts source;
  if (!SplitSource(options.source, &source)) return 1;
  std::vector<std::string> inputs = {source.is_file ? options.source : source.archive};
  if (OutputIsAnInput(options.output, inputs)) return 1;
  if (!UseLogOption(args, inputs)) return 1;
  DecodedImage image;
  if (!Decode(options, source, &image)) return 1;

  // Standard output gets a PNG; the size line then goes to stderr.
  bool png = options.output == "-" || EndsWith(options.output, ".png");
  if (png && (image.width == 0 || image.height == 0)) {
    Complain("the image is %u x %u; a PNG cannot be empty", image.width, image.height);
    return 1;
  }
  // Written beside OUT first and renamed when complete, so that a failure leaves no partial
  // file and an existing OUT untouched.
  OutputFile out;
  if (!out.Open(options.output)) return 1;
  bool written = png ? WritePngRows(out.Stream(), image.width, image.height, image.pixels)
                     : out.Write(image.pixels, size_t{image.width} * image.height * 4);
  if (!written) {
    out.Discard();
    Complain("cannot write '%s'", options.output.c_str());
    return 1;
  }
  if (!out.Commit()) return 1;
  std::fprintf(options.output == "-" ? stderr : stdout, "%u %u\n", image.width, image.height);
  return 0;
}

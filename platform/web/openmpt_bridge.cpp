// libopenmpt's calls of the sound layer, made on the decoder the page loaded beside this
// program (Module.zytDecoder: the instance of libopenmpt.worklet.js). The decoder has a
// memory of its own: files, texts and samples are copied across, and a module pointer of
// the decoder travels here as an opaque handle. Without a decoder nothing loads.
#include <emscripten/emscripten.h>
#include <libopenmpt/libopenmpt.h>

#include <cstdlib>

namespace {

// Module.zytDecoder, with a buffer of its own for strings and samples.
EM_JS(int, DecoderCreate, (const void* data, size_t size), {
  var decoder = Module['zytDecoder'];
  if (!decoder) return 0;
  var file = decoder._malloc(size);
  if (!file) return 0;
  decoder.HEAPU8.set(HEAPU8.subarray(data, data + size), file);
  // The decoder's random variations (an instrument's random volume and panning swing,
  // random waveforms) come from the browser's random numbers, asked for when a module is
  // made: a fixed sequence takes their place when the page asks for repeatable music.
  var random = Math.random;
  if (Module['zytFixedRandom']) Math.random = Module['zytFixedRandom'];
  var module = decoder._openmpt_module_create_from_memory2(file, size, 0, 0, 0, 0, 0, 0, 0);
  Math.random = random;
  decoder._free(file);
  return module;
});

EM_JS(int, DecoderSetText, (int module, const char* ctl, const char* value), {
  var decoder = Module['zytDecoder'];
  var key = HEAPU8.slice(ctl, ctl + lengthBytesUTF8(UTF8ToString(ctl)) + 1);
  var text = HEAPU8.slice(value, value + lengthBytesUTF8(UTF8ToString(value)) + 1);
  var keyAt = decoder._malloc(key.length);
  var textAt = decoder._malloc(text.length);
  decoder.HEAPU8.set(key, keyAt);
  decoder.HEAPU8.set(text, textAt);
  var done = decoder._openmpt_module_ctl_set_text(module, keyAt, textAt);
  decoder._free(keyAt);
  decoder._free(textAt);
  return done;
});

// The metadata text, copied into this program's memory (malloc), or null.
EM_JS(char*, DecoderMetadata, (int module, const char* key), {
  var decoder = Module['zytDecoder'];
  var name = HEAPU8.slice(key, key + lengthBytesUTF8(UTF8ToString(key)) + 1);
  var nameAt = decoder._malloc(name.length);
  decoder.HEAPU8.set(name, nameAt);
  var textAt = decoder._openmpt_module_get_metadata(module, nameAt);
  decoder._free(nameAt);
  if (!textAt) return 0;
  var text = decoder.UTF8ToString(textAt);
  decoder._openmpt_free_string(textAt);
  var length = lengthBytesUTF8(text) + 1;
  var copy = _malloc(length);
  stringToUTF8(text, copy, length);
  return copy;
});

EM_JS(int, DecoderCall, (const char* name, int module, int first, int second), {
  return Module['zytDecoder']['_openmpt_module_' + UTF8ToString(name)](module, first, second);
});

// Renders into the decoder's sample buffer, then copies the frames here.
EM_JS(int, DecoderRead, (int module, int rate, int frames, float* out), {
  var decoder = Module['zytDecoder'];
  if (!decoder.zytSamples || decoder.zytSampleFrames < frames) {
    if (decoder.zytSamples) decoder._free(decoder.zytSamples);
    decoder.zytSamples = decoder._malloc(frames * 8);
    decoder.zytSampleFrames = frames;
  }
  var got = decoder._openmpt_module_read_interleaved_float_stereo(module, rate, frames,
                                                                  decoder.zytSamples);
  var from = decoder.zytSamples >> 2;
  HEAPF32.set(decoder.HEAPF32.subarray(from, from + got * 2), out >> 2);
  return got;
});

int Handle(openmpt_module* module) {
  return static_cast<int>(reinterpret_cast<uintptr_t>(module));
}

}  // namespace

extern "C" {

void openmpt_log_func_silent(const char*, void*) {}

int openmpt_error_func_ignore(int, void*) {
  return 0;
}

openmpt_module* openmpt_module_create_from_memory2(const void* filedata, size_t filesize,
                                                   openmpt_log_func, void*, openmpt_error_func,
                                                   void*, int*, const char**,
                                                   const openmpt_module_initial_ctl*) {
  return reinterpret_cast<openmpt_module*>(
      static_cast<uintptr_t>(static_cast<uint32_t>(DecoderCreate(filedata, filesize))));
}

void openmpt_module_destroy(openmpt_module* mod) {
  if (mod != nullptr) DecoderCall("destroy", Handle(mod), 0, 0);
}

int openmpt_module_ctl_set_text(openmpt_module* mod, const char* ctl, const char* value) {
  return DecoderSetText(Handle(mod), ctl, value);
}

const char* openmpt_module_get_metadata(openmpt_module* mod, const char* key) {
  return DecoderMetadata(Handle(mod), key);
}

void openmpt_free_string(const char* str) {
  std::free(const_cast<char*>(str));
}

int32_t openmpt_module_get_current_order(openmpt_module* mod) {
  return DecoderCall("get_current_order", Handle(mod), 0, 0);
}

int32_t openmpt_module_get_current_row(openmpt_module* mod) {
  return DecoderCall("get_current_row", Handle(mod), 0, 0);
}

int32_t openmpt_module_get_num_orders(openmpt_module* mod) {
  return DecoderCall("get_num_orders", Handle(mod), 0, 0);
}

int32_t openmpt_module_get_order_pattern(openmpt_module* mod, int32_t order) {
  return DecoderCall("get_order_pattern", Handle(mod), order, 0);
}

int32_t openmpt_module_get_pattern_num_rows(openmpt_module* mod, int32_t pattern) {
  return DecoderCall("get_pattern_num_rows", Handle(mod), pattern, 0);
}

double openmpt_module_set_position_order_row(openmpt_module* mod, int32_t order, int32_t row) {
  return DecoderCall("set_position_order_row", Handle(mod), order, row);
}

size_t openmpt_module_read_interleaved_float_stereo(openmpt_module* mod, int32_t samplerate,
                                                    size_t count, float* interleaved_stereo) {
  return static_cast<size_t>(
      DecoderRead(Handle(mod), samplerate, static_cast<int>(count), interleaved_stereo));
}
}

// The part of libopenmpt's C interface the sound layer calls, in the browser build: the
// decoder is libopenmpt compiled to WebAssembly on its own (npm's chiptune3 ships it as
// libopenmpt.worklet.js), loaded by the page beside this program, and these calls reach it
// through openmpt_bridge.cpp. A module handle names a module inside that decoder.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

typedef struct openmpt_module openmpt_module;
typedef void (*openmpt_log_func)(const char* message, void* user);
typedef int (*openmpt_error_func)(int error, void* user);
typedef struct openmpt_module_initial_ctl openmpt_module_initial_ctl;

void openmpt_log_func_silent(const char* message, void* user);
int openmpt_error_func_ignore(int error, void* user);

openmpt_module* openmpt_module_create_from_memory2(const void* filedata, size_t filesize,
                                                   openmpt_log_func logfunc, void* loguser,
                                                   openmpt_error_func errfunc, void* erruser,
                                                   int* error, const char** error_message,
                                                   const openmpt_module_initial_ctl* ctls);
void openmpt_module_destroy(openmpt_module* mod);
int openmpt_module_ctl_set_text(openmpt_module* mod, const char* ctl, const char* value);
const char* openmpt_module_get_metadata(openmpt_module* mod, const char* key);
void openmpt_free_string(const char* str);
int32_t openmpt_module_get_current_order(openmpt_module* mod);
int32_t openmpt_module_get_current_row(openmpt_module* mod);
int32_t openmpt_module_get_num_orders(openmpt_module* mod);
int32_t openmpt_module_get_order_pattern(openmpt_module* mod, int32_t order);
int32_t openmpt_module_get_pattern_num_rows(openmpt_module* mod, int32_t pattern);
double openmpt_module_set_position_order_row(openmpt_module* mod, int32_t order, int32_t row);
size_t openmpt_module_read_interleaved_float_stereo(openmpt_module* mod, int32_t samplerate,
                                                    size_t count, float* interleaved_stereo);
}

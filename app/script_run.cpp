#include "app/script_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/script.h"
#include "app/shell.h"
#include "app/viewer_state.h"
#include "archive/extract.h"
#include "audio/wav_file.h"
#include "contract/layout.h"
#include "files/careful_output.h"
#include "gfx/png_file.h"
#include "platform/gl_window.h"
#include "platform/keymap.h"
#include "platform/scripted_input.h"
#include "platform/sdl_input.h"
#include "platform/sound.h"
#include "state/input.h"

namespace {

// The virtual clock's first tick: far above the action stamp's start value of 2, so the
// first action is accepted at once, as with the system's tick count.
constexpr uint32_t StartTick = 100000;
constexpr uint32_t DefaultFrameStep = 16;
// The music's sample rate, as the playlist opens the output.
constexpr uint32_t SoundFrequency = 44100;
constexpr uint32_t RenderChunkFrames = 4096;
constexpr uint32_t VkControl = 0x11;

// The music rendered in step with the virtual clock: after t virtual milliseconds, exactly
// t x 44100 / 1000 frames (rounded down) have been mixed, and written to the WAV file when
// there is one.
class SoundClock {
 public:
  explicit SoundClock(WavWriter* recording) : wav(recording) {}

  bool Advance(uint32_t milliseconds) {
    elapsed += milliseconds;
    uint64_t due = elapsed * SoundFrequency / 1000;
    while (rendered < due) {
      auto frames = static_cast<uint32_t>(std::min<uint64_t>(due - rendered, RenderChunkFrames));
      SoundRender(samples.data(), frames);
      rendered += frames;
      if (wav != nullptr && !wav->Write(samples.data(), frames)) writeFailed = true;
    }
    return !writeFailed;
  }
  bool WriteFailed() const { return writeFailed; }

 private:
  WavWriter* wav;
  uint64_t elapsed = 0;
  uint64_t rendered = 0;
  bool writeFailed = false;
  std::vector<int16_t> samples = std::vector<int16_t>(RenderChunkFrames * 2);
};

// The scripted input source whose clock also moves the music, and which still lets the
// person who started the run stop it (closing its window, Ctrl+C).
class ScriptInput : public ScriptedInput {
 public:
  explicit ScriptInput(SoundClock& clock)
      : ScriptedInput(StartTick, DefaultFrameStep), sound(clock) {}

  void FramePresented() override {
    ScriptedInput::FramePresented();
    sound.Advance(FrameStep());
  }
  bool Interrupted() const { return interrupted; }

 protected:
  bool NextMessage(WindowMessage& message) override {
    if (ScriptedInput::NextMessage(message)) return true;
    if (!TakeSystemCloseRequest()) return false;
    interrupted = true;
    message = WindowMessage{};
    message.kind = MessageKind::Close;
    return true;
  }

 private:
  SoundClock& sound;
  bool interrupted = false;
};

// What PrepareScriptRun read, for RunPreparedScript.
struct PreparedRun {
  std::string name;  // the script as messages name it
  std::vector<ScriptCommand> commands;
  std::unique_ptr<WavWriter> wav;
  std::string wavPath;
};
PreparedRun Prepared;

// Runs the commands one after another.
class ScriptRunner {
 public:
  explicit ScriptRunner(ScriptInput& source) : input(source) {}

  // The exit status: 0 when every command ran, ScriptFailed when one failed.
  int Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
      if (!Execute(command)) return ScriptFailed;
      if (input.Interrupted()) {
        Fail(command, "stopped by a close request");
        return ScriptFailed;
      }
    }
    EndViewer();  // the end of the script ends the run as quit does
    return ScriptSucceeded;
  }

 private:
  static constexpr int ScriptSucceeded = 0;

  void Fail(const ScriptCommand& command, const std::string& why) {
    std::fprintf(stderr, "zytpack: %s:%d: %s: %s\n", Prepared.name.c_str(), command.line,
                 command.source.c_str(), why.c_str());
  }

  // Frames on the virtual clock; none once the viewer has ended.
  void RunFramesOf(int64_t count) {
    while (running && count > 0) {
      int batch = static_cast<int>(std::min<int64_t>(count, 1 << 20));
      int ran = RunFrames(batch);
      frames += static_cast<uint64_t>(ran);
      count -= batch;
      if (ran < batch) running = false;  // the quit request was taken
    }
    // A frame that asked to quit (the quit dialog's "yes") still completed; the loop then
    // takes the messages still waiting and the quit request, and no further frame runs.
    if (running && input.QuitPosted()) TakeQuit();
  }

  void TakeQuit() {
    while (RunLoopTurn() != LoopTurn::Quit) {
    }
    running = false;
  }

  void EndViewer() {
    if (!running) return;
    input.PostClose();
    TakeQuit();
  }

  void PostKey(uint32_t code, bool down) {
    keysHeld[code & 0xFF] = down;
    input.Post(KeyMessage(code, down, false, keysHeld[VkAlt], keysHeld[VkControl]));
  }

  bool Execute(const ScriptCommand& command) {
    switch (command.op) {
      case ScriptOp::Frames:
        RunFramesOf(command.count);
        return true;
      case ScriptOp::Step:
        input.SetFrameStep(static_cast<uint32_t>(command.count));
        return true;
      case ScriptOp::Wait: {
        int64_t step = input.FrameStep();
        RunFramesOf((command.count + step - 1) / step);
        return true;
      }
      case ScriptOp::Move:
        // The motion since the last read adds up with this move: together they carry the
        // cursor exactly to the point, which lies on the screen, so the read accepts them.
        input.MoveMouse(command.x - InputState.CursorX - input.PendingDx(),
                        (InputState.CursorY - command.y) - input.PendingDy());
        return true;
      case ScriptOp::Mouse:
        input.MoveMouse(command.x, command.y);
        return true;
      case ScriptOp::Press:
      case ScriptOp::Release:
        input.SetButton(static_cast<int>(command.count), command.op == ScriptOp::Press);
        return true;
      case ScriptOp::Click:
        input.SetButton(static_cast<int>(command.count), true);
        RunFramesOf(1);
        input.SetButton(static_cast<int>(command.count), false);
        return true;
      case ScriptOp::KeyDown:
      case ScriptOp::KeyUp:
        PostKey(static_cast<uint32_t>(command.count), command.op == ScriptOp::KeyDown);
        return true;
      case ScriptOp::Tap:
        PostKey(static_cast<uint32_t>(command.count), true);
        RunFramesOf(1);
        PostKey(static_cast<uint32_t>(command.count), false);
        return true;
      case ScriptOp::Shot:
        return Shot(command);
      case ScriptOp::State:
        std::printf("%s\n", ViewerState(frames, running).dump().c_str());
        std::fflush(stdout);
        return true;
      case ScriptOp::Expect:
        return Expect(command);
      case ScriptOp::Quit:
        EndViewer();
        return true;
    }
    return true;
  }

  bool Shot(const ScriptCommand& command) {
    std::vector<uint8_t> rgba(size_t{ScreenWidth} * ScreenHeight * 4);
    if (!ReadFramePixels(ScreenWidth, ScreenHeight, rgba.data())) {
      Fail(command, "the picture could not be read back");
      return false;
    }
    std::string why;
    if (!WritePngFile(command.text, ScreenWidth, ScreenHeight, rgba.data(), &why)) {
      Fail(command, "cannot write " + command.text + ": " + why);
      return false;
    }
    return true;
  }

  bool Expect(const ScriptCommand& command) {
    StateJson state = ViewerState(frames, running);
    const StateJson* actual = FindJson(state, command.text);
    if (actual == nullptr) {
      Fail(command, "the state has nothing at " + command.text);
      return false;
    }
    if (SameJson(*actual, command.expected)) return true;
    Fail(command, "the state has " + actual->dump());
    return false;
  }

  ScriptInput& input;
  uint64_t frames = 0;
  bool running = true;
  bool keysHeld[256] = {};
};

// The files the run reads, as the person who started it named them.
std::vector<std::string> RunInputs(const ScriptRunOptions& options) {
  std::vector<std::string> inputs;
  if (options.scriptPath != "-") inputs.push_back(options.scriptPath);
  for (const char* archive : {InterfaceArchiveName, PackArchiveName}) {
    std::filesystem::path path(archive);
    if (!options.packFolder.empty()) path = std::filesystem::path(options.packFolder) / path;
    inputs.push_back(path.string());
  }
  return inputs;
}

// One line and true when an output of the run would overwrite one of its inputs: a run must
// never destroy its own pack or script, whatever name (or link) reaches them.
bool OutputOverwritesInput(const ScriptRunOptions& options,
                           const std::vector<ScriptCommand>& commands) {
  std::vector<std::string> outputs;
  if (!options.wavPath.empty()) outputs.push_back(options.wavPath);
  for (const ScriptCommand& command : commands) {
    if (command.op == ScriptOp::Shot) outputs.push_back(command.text);
  }
  const std::vector<std::string> inputs = RunInputs(options);
  for (const std::string& output : outputs) {
    const std::string* input = InputTheOutputIs(output, inputs);
    if (input == nullptr) continue;
    std::fprintf(stderr, "zytpack: the output '%s' is the input '%s': refusing to overwrite it\n",
                 output.c_str(), input->c_str());
    return true;
  }
  return false;
}

std::string StartFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string(".") : folder.string();
}

}  // namespace

bool PrepareScriptRun(const ScriptRunOptions& options, int* status) {
  Prepared = PreparedRun{};
  Prepared.name = options.scriptPath == "-" ? "stdin" : options.scriptPath;
  std::string text;
  std::string why;
  if (!ReadScriptText(options.scriptPath, &text, &why)) {
    std::fprintf(stderr, "zytpack: cannot read the script %s: %s\n", Prepared.name.c_str(),
                 why.c_str());
    *status = ScriptNotUnderstood;
    return false;
  }
  std::string folder = StartFolder();
  ScriptError error;
  if (!ParseScript(text, folder, &Prepared.commands, &error)) {
    std::fprintf(stderr, "zytpack: %s:%d: %s\n", Prepared.name.c_str(), error.line,
                 error.reason.c_str());
    *status = ScriptNotUnderstood;
    return false;
  }
  if (OutputOverwritesInput(options, Prepared.commands)) {
    *status = ScriptNotUnderstood;
    return false;
  }
  if (!options.wavPath.empty()) {
    std::filesystem::path path(options.wavPath);
    if (path.is_relative()) path = std::filesystem::path(folder) / path;
    Prepared.wavPath = path.lexically_normal().string();
    Prepared.wav = std::make_unique<WavWriter>(SoundFrequency);
    if (!Prepared.wav->Open(Prepared.wavPath)) {
      std::fprintf(stderr, "zytpack: %s\n", Prepared.wav->FailureText().c_str());
      *status = ScriptFailed;
      return false;
    }
  }
  return true;
}

int RunPreparedScript() {
  // The render device before start-up: the playlist's own opening then finds the output
  // open, and the music moves only when the clock renders it.
  if (SoundInit(SoundRenderDevice, SoundFrequency, 0, nullptr) == 0) {
    std::fprintf(stderr,
                 "zytpack: the music cannot be rendered: the modules' random variations would "
                 "not repeat (std::random_device does not draw the fixed sequence)\n");
    return ScriptFailed;
  }
  SoundClock sound(Prepared.wav.get());
  ScriptInput input(sound);
  UseInputSource(&input);

  int status = ScriptFailed;  // start-up failed: it has said why
  if (Startup()) status = ScriptRunner(input).Run(Prepared.commands);
  Shutdown();
  UseInputSource(nullptr);

  if (Prepared.wav != nullptr) {
    bool written = !sound.WriteFailed() && Prepared.wav->Close();
    if (!written) {
      std::fprintf(stderr, "zytpack: %s\n", Prepared.wav->FailureText().c_str());
      status = ScriptFailed;
    }
  }
  return status;
}

/*
 * Runs a conversion inside the test process, over a module bound to a library that answers from a
 * script. The module is loaded once and stays for the whole process, so the script is shared
 * state: SetUp() puts the default back before each test, and changes made through script() hold
 * until then. convert() sends standard error to a file for the length of one job, then returns the
 * error, the printed text and whether the output exists.
 */
#include "ScriptedHost.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "Console.h"
#include "Conversion.h"
#include "FileBytes.h"
#include "Interrupts.h"
#include "ModuleImage.h"
#include "StandardStream.h"
#include "WicEncoders.h"
#include "Win32Files.h"

namespace {

// Standard error of this process goes to a file while the object lives.
class CapturedStandardError {
 public:
  explicit CapturedStandardError(const std::string& path) : path_(path) {
    std::fflush(stderr);
    // The duplicate keeps the original target of descriptor 2 open, so that release() can put it
    // back.
    saved_ = _dup(2);
    const int file = _open(path.c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY, 0600);
    _dup2(file, 2);
    _close(file);
  }
  ~CapturedStandardError() { release(); }

  std::string text() {
    release();
    const std::vector<uint8_t> bytes = readBytes(path_);
    std::string lines;
    for (const uint8_t byte : bytes)
      if (byte != '\r') lines += static_cast<char>(byte);
    return lines;
  }

 private:
  void release() {
    // text() releases early and the destructor releases again; the -1 makes the second call do
    // nothing.
    if (saved_ < 0) return;
    std::fflush(stderr);
    _dup2(saved_, 2);
    _close(saved_);
    saved_ = -1;
  }

  std::string path_;
  int saved_ = -1;
};

ScriptedLibraryState* scriptedState() {
  // The module has to be loaded first, since GetModuleHandleA finds only libraries already in the
  // process.
  ScriptedHost::reader();
  const auto state = reinterpret_cast<ScriptedLibraryStateFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("PCDLIB32.dll"), kScriptedLibraryStateExport)));
  return state ? state() : nullptr;
}

const Win32Files& files() {
  static const Win32Files files;
  return files;
}

}  // namespace

ModuleReader& ScriptedHost::reader() {
  static ModuleReader loaded(files());
  static const bool ok = [] {
    std::string error;
    const bool done = loaded.load(error);
    EXPECT_TRUE(done) << error;
    return done;
  }();
  (void)ok;
  return loaded;
}

Script& ScriptedHost::script() { return scriptedState()->script; }

void ScriptedHost::SetUp() {
  ASSERT_NE(scriptedState(), nullptr) << "the module is not bound to the scripted library";
  restartScript(*scriptedState(), defaultScript());
}

ScriptedHost::Converted ScriptedHost::convert(const std::string& input) {
  const Job job{input, work / "out.bmp", OutputFormat::Bmp, {}};
  // An output left by an earlier call in the same folder would otherwise count as written.
  DeleteFileA(job.output.c_str());
  Converted result;
  CapturedStandardError captured(work / "stderr.txt");
  {
    // Streams of their own: standard error is the captured file only from now on.
    const StandardStream out(STD_OUTPUT_HANDLE), err(STD_ERROR_HANDLE);
    Console console(out, err, false, false, 1);
    const Interrupts interrupts([] {});
    ModuleImage image(reader().module(), files());
    WicEncoders encoders;
    const ConversionSettings settings;
    bool warned = false;
    result.error = Conversion(files(), encoders, image, settings, console, interrupts).convert(job, 0, warned);
  }
  result.stderrText = captured.text();
  result.written = pathExists(job.output);
  return result;
}

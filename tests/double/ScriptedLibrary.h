#pragma once
// A scripted PCDLIB32.dll for the module's tests: it answers the five ordinals as the
// test's script says and records every call, and every call it makes to a progress relay,
// in order.
#include <windows.h>

#include <cstdint>

#include "PcdLib.h"

struct ScriptedCall {
  enum Kind : int32_t { kRelay = 0, kRead = 2, kProgress = 4, kOpen = 5, kClose = 6, kSize = 16 };
  int32_t kind;
  uint32_t args[4];    // the raw 32-bit arguments, in order
  PcdRect rect;        // read: the rectangle passed; size: what was filled in
  int32_t relayResult; // relay: what the relay returned
  char fileName[MAX_PATH];  // open: the name passed
};

struct ProgressReport {
  int32_t done;
  int32_t total;
};

struct Script {
  PcdStatus openStatus;
  PcdImageHandle nextImage;        // stored by a successful open, then incremented
  PcdImageHandle storeOnFailure;   // stored by a failing open, when not 0
  char refusedName[32];            // opens of this name fail with status 1
  PcdStatus sizeStatus;
  PcdRect size;                    // copied into the caller's rectangle when fillSize
  bool fillSize;
  PcdStatus readStatus;
  int32_t reportCount;             // reports sent to the image's relay during each read
  ProgressReport reports[16];
  char lastReason[96];             // what ordinal 101 returns, in the build that exports it
};

constexpr int32_t kMaxScriptedCalls = 4096;
constexpr int32_t kMaxRelays = 16;

struct RelayRegistration {
  PcdImageHandle image;
  PcdProgressRelay relay;
  uint32_t value;
};

struct ScriptedLibraryState {
  Script script;
  volatile LONG callCount;
  ScriptedCall calls[kMaxScriptedCalls];
  RelayRegistration relays[kMaxRelays];
};

// Default script: opens succeed with images 0x1000, 0x1001, ...; size 768 x 512; reads
// succeed without progress reports.
inline Script defaultScript() {
  Script script{};
  script.nextImage = 0x1000;
  script.size = PcdRect{0, 0, 512, 768};
  script.fillSize = true;
  return script;
}

using ScriptedLibraryStateFn = ScriptedLibraryState*(__cdecl*)();
constexpr const char kScriptedLibraryStateExport[] = "scriptedLibraryState";

// Forgets every call and registration and starts the given script.
inline void restartScript(ScriptedLibraryState& state, const Script& script) {
  state.callCount = 0;
  for (RelayRegistration& entry : state.relays) entry = RelayRegistration{};
  state.script = script;
}

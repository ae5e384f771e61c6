// The scripted library's five ordinals, answering from the shared script.
#include "ScriptedLibrary.h"

#include <cstring>

namespace {

ScriptedLibraryState state;

ScriptedCall* record(ScriptedCall::Kind kind, uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0,
                     uint32_t a3 = 0) {
  // InterlockedIncrement returns the new count, so subtracting 1 gives concurrent callers separate
  // slots: the first gets 0. The count keeps rising when the log is full; call 4097 gets index
  // 4096 and null, so callers test the pointer.
  const LONG index = InterlockedIncrement(&state.callCount) - 1;
  if (index >= kMaxScriptedCalls) return nullptr;
  ScriptedCall& call = state.calls[index];
  // Clears what an earlier script left here, as restartScript resets the count but not the
  // records.
  call = ScriptedCall{};
  call.kind = kind;
  call.args[0] = a0;
  call.args[1] = a1;
  call.args[2] = a2;
  call.args[3] = a3;
  return &call;
}

uint32_t raw(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

RelayRegistration* registrationFor(PcdImageHandle image, bool create) {
  // A null relay marks a free slot. Looking for the image first makes a second registration
  // replace the first; null means not found, or with create that all 16 slots are taken.
  for (RelayRegistration& entry : state.relays)
    if (entry.relay && entry.image == image) return &entry;
  if (!create) return nullptr;
  for (RelayRegistration& entry : state.relays)
    if (!entry.relay) return &entry;
  return nullptr;
}

}  // namespace

extern "C" __declspec(dllexport) ScriptedLibraryState* __cdecl scriptedLibraryState() {
  return &state;
}

PcdStatus __cdecl PcdLibOpen(const char* fileName, PcdImageHandle* image) {
  ScriptedCall* call = record(ScriptedCall::kOpen, raw(fileName), raw(image));
  // The record was zeroed, so copying at most MAX_PATH - 1 characters leaves a terminator.
  if (call && fileName) strncpy(call->fileName, fileName, sizeof call->fileName - 1);
  const bool refused = fileName && strcmp(fileName, state.script.refusedName) == 0;
  if (state.script.openStatus != 0 || refused) {
    if (state.script.storeOnFailure) *image = state.script.storeOnFailure;
    return refused ? 1 : state.script.openStatus;
  }
  *image = state.script.nextImage++;
  return 0;
}

void __cdecl PcdLibClose(PcdImageHandle image) { record(ScriptedCall::kClose, image); }

PcdStatus __cdecl PcdLibSize(PcdImageHandle image, PcdRect* size) {
  ScriptedCall* call = record(ScriptedCall::kSize, image, raw(size));
  if (state.script.fillSize) *size = state.script.size;
  // Without fillSize this records whatever the caller's rectangle already held.
  if (call) call->rect = *size;
  return state.script.sizeStatus;
}

PcdStatus __cdecl PcdLibProgress(PcdImageHandle image, PcdProgressRelay relay, uint32_t value) {
  record(ScriptedCall::kProgress, image, raw(reinterpret_cast<void*>(relay)), value);
  if (RelayRegistration* entry = registrationFor(image, true)) *entry = {image, relay, value};
  return 0;
}

PcdStatus __cdecl PcdLibRead(PcdImageHandle image, const PcdRect* rect, void* buffer,
                             uint32_t lineBytes) {
  ScriptedCall* call = record(ScriptedCall::kRead, image, raw(rect), raw(buffer), lineBytes);
  if (call) call->rect = *rect;
  if (const RelayRegistration* entry = registrationFor(image, false)) {
    for (int32_t i = 0; i < state.script.reportCount; ++i) {
      const ProgressReport& report = state.script.reports[i];
      // The relay runs on the reading thread and is logged after it returns, so calls it makes
      // into this library come first. Its result is kept but does not end the loop.
      const int32_t result = entry->relay(report.done, report.total, entry->value);
      if (ScriptedCall* relayCall =
              record(ScriptedCall::kRelay, report.done, report.total, entry->value))
        relayCall->relayResult = result;
    }
  }
  return state.script.readStatus;
}

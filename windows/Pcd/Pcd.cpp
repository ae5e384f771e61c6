// PX31PCD.dil: a Photo CD file-reader module for a host image toolkit. It opens Photo CD
// files through PCDLIB32.dll and hands the host 24-bit DIB rows. This file holds the
// module's entry notifications, its per-thread error slot and the error texts.
#include <windows.h>

#include "ErrorSlot.h"
#include "Exports.h"

namespace {

// Written once at process attach, before any export can run; read-only afterwards.
HINSTANCE moduleInstance = nullptr;
DWORD errorSlot = TLS_OUT_OF_INDEXES;

bool clearThreadError() { return TlsSetValue(errorSlot, nullptr) != FALSE; }

}  // namespace

void recordError(ErrorId id) {
  TlsSetValue(errorSlot, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(id)));
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      moduleInstance = instance;
      errorSlot = TlsAlloc();
      if (errorSlot == TLS_OUT_OF_INDEXES) return FALSE;
      return clearThreadError();
    case DLL_THREAD_ATTACH:
      return clearThreadError();
    case DLL_PROCESS_DETACH:
      TlsFree(errorSlot);
      return TRUE;
    default:
      return TRUE;
  }
}

// ---- PXDLerror_string: the calling thread's last failure, as text ----
int32_t __stdcall PXDLerror_string(char* buffer, int32_t bufferSize) {
  // A size of 0 would make LoadStringA store a pointer into the module in buffer.
  if (buffer && bufferSize > 0) {
    const auto id = static_cast<UINT>(reinterpret_cast<uintptr_t>(TlsGetValue(errorSlot)));
    LoadStringA(moduleInstance, id, buffer, bufferSize);
  }
  return 1;
}

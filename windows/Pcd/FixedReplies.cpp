// The module's identity and the operations it answers with constant results.
#include "Exports.h"
#include "Trace.h"

namespace {

const char kVersionText[] = "PCD File Reader V1.0";

// The host interface's fixed answers from a module that only reads images.
constexpr int32_t kVerifyReply = 2;
constexpr int32_t kEscapeReply = 9;
constexpr int32_t kPrintReply = 5;
constexpr int32_t kRenderReply = 0;

}  // namespace

const char* __stdcall PXDLget_ver() { return kVersionText; }

int32_t __stdcall PXDLset_ext(HGLOBAL handle, const char* extension) {
  traceHook(kTraceLevel, "\t%s-->set_ext(%d,%s)", __FILE__, handle, extension);
  return 1;
}

int32_t __stdcall PXDLverify_img(uint32_t, uint32_t, uint32_t) { return kVerifyReply; }
int32_t __stdcall PXDLescape(uint32_t, uint32_t, uint32_t, uint32_t) { return kEscapeReply; }
int32_t __stdcall PXDLprint(uint32_t, uint32_t, uint32_t, uint32_t) { return kPrintReply; }
int32_t __stdcall PXDLrender(uint32_t, uint32_t, uint32_t, uint32_t) { return kRenderReply; }

void __stdcall WEP(uint32_t) {}

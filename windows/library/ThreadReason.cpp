#include "ThreadReason.h"

#include <cstddef>
#include <cstring>

#include "LastReason.h"

namespace {

// Room for the longest text with a system message in it; longer ones are cut.
constexpr size_t kReasonBytes = 512;
thread_local char lastReason[kReasonBytes];

}  // namespace

void setLastReason(const char* text) {
  std::strncpy(lastReason, text, kReasonBytes - 1);
  lastReason[kReasonBytes - 1] = '\0';
}

void clearLastReason() { lastReason[0] = '\0'; }

bool hasLastReason() { return lastReason[0] != '\0'; }

const char* __cdecl PcdLibLastReason() { return lastReason; }

#pragma once
// The per-thread text behind PcdLibLastReason (LastReason.h). Setting it never allocates,
// so it never fails.
void setLastReason(const char* text);
void clearLastReason();
bool hasLastReason();

#pragma once
// Debug trace hook that six operations call first thing. The shipped module formats and
// writes nothing.
void traceHook(int level, const char* format, const char* sourceFile, ...);

constexpr int kTraceLevel = 4;

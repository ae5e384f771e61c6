/*
 * The body is empty: callers' arguments are evaluated, then dropped.
 */
#include "Trace.h"

void traceHook(int, const char*, const char*, ...) {}

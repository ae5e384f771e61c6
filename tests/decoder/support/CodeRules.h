// The rules every code table the writer makes must keep, beyond what parsing it checks.
#pragma once

#include "CodedWalk.h"

namespace pcd::test {

// Distinct residuals, 0 among them, no all-1s word, and the longest run of 1-bits a word
// starts with plus the longest one a word ends with at most 22: no false marker can form.
void expectCodeRules(const ParsedTable& table);

}  // namespace pcd::test

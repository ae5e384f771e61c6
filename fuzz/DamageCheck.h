// The damaged-row check of a coded level: bits flipped inside one row must leave every row
// that cannot depend on them as it was.
//
// A row of a coded level is its prediction (the level below, enlarged) plus the residuals
// of its last copy in the stream, or the prediction alone where no copy decodes; those
// residuals depend only on the bits that the copy's decoding reads. The model
// (CodedModel.h) parses the stream before and after the flip, so which rows the flip can
// reach is known exactly from the format, however the damaged row misparses: a row is out
// of reach when neither parse has a copy of it, or when both last copies start on the same
// bit and the flipped bits lie outside what the first one read. Everything else is in
// reach: the damaged row, rows whose markers it swallowed, rows a marker made by the flip
// names. Under 16Base, damage in 4Base's rows also reaches the 16Base luma rows predicted
// from them: row 2y from 4Base row y, row 2y + 1 from rows y and y + 1 (the last one
// clamped). Both levels' streams are parsed again, since they may share bytes: a 4Base
// end marker found only in 16Base's stream stretches 4Base's over it. The flipped file is decoded once more and its planes must equal the undamaged
// ones row for row outside the reach, its damaged-row count what its parse says: exact,
// and no model of the pixels is needed, only one more decode.
#pragma once

#include <cstdint>
#include <vector>

#include "CodedModel.h"
#include "Controls.h"
#include "pcd/Image.h"

namespace pcd::fuzz {

// The streams the file offers and their parses, of the presented level and those below.
struct CodedLevels {
  OfferedLevel offered;
  ParsedStream fourBase, sixteenBase;
};

// `image` has decoded the file's presented coded level, asked for as `requested`. False
// when the damage controls name no row to flip, the flip moves where the model finds the
// levels, or the model cannot follow a stream, or the flipped one, to its end.
bool checkDamagedRows(const std::vector<uint8_t>& file, Level requested, const CodedLevels& levels,
                      const Image& image, const Damage& damage);

}  // namespace pcd::fuzz

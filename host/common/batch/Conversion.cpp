/*
 * Converts one picture at a time from an open image source to an output file. Conversion::convert
 * opens the image and reports its sectors; convertOpened then lays out the rows, picks the sink
 * for the format and lets readImage move strips from the reader into it. The output is committed
 * as the last step, so a failure or a stop on the way leaves it uncommitted. The option strings
 * built here are also what the source records compare, which ties their wording to records already
 * on disk.
 */
#include "Conversion.h"

#include <algorithm>
#include <memory>
#include <new>

#include "BmpFile.h"
#include "BmpWriter.h"
#include "DiscFolders.h"
#include "TiffSink.h"
#include "Version.h"
#include "XmpPacket.h"
#include "pcd/IccProfile.h"

namespace {

// Where the reader's progress goes: the report's share of the file, from the strip being
// read.
class StripProgress final : public ReadProgress {
 public:
  StripProgress(BatchReport& report, size_t slot, const std::string& name, uint32_t height)
      : report_(report), slot_(slot), name_(name), height_(static_cast<int32_t>(height)) {}

  void startStrip(uint32_t rowsBefore, uint32_t rows) {
    rowsBefore_ = static_cast<int32_t>(rowsBefore);
    stripRows_ = static_cast<int32_t>(rows);
  }
  void percentDone(int32_t percent) override {
    report_.progress(slot_, fileFraction(rowsBefore_, stripRows_, percent, height_), name_);
  }

 private:
  BatchReport& report_;
  const size_t slot_;
  // A reference, so the name passed in must outlive the progress object.
  const std::string& name_;
  const int32_t height_;
  int32_t rowsBefore_ = 0;
  int32_t stripRows_ = 0;
};

// Reads every row, rowsPerRead at a time, in the order and layout the sink takes them; a
// stop asked of interrupts ends it between two reads. The reader's warning about the image
// is reported once; the file is still converted.
std::string readImage(ImageSource& image, const Job& job, uint32_t rows, uint32_t rowStride,
                      uint32_t rowsPerRead, RowSink& sink, StripProgress* progress,
                      BatchReport& report, const Interrupts& interrupts, bool strict, bool& warned) {
  std::string error;
  // The sink is started before its layout and room are asked for.
  if (!sink.start(error)) return error;
  warned = false;
  const RowLayout layout = sink.layout();
  for (uint32_t done = 0; done < rows;) {
    if (interrupts.stopRequested()) return "interrupted";
    const uint32_t count = std::min(rowsPerRead, rows - done);
    if (progress) progress->startStrip(done, count);
    // The reader fills the sink's own buffer, so no copy is made between them.
    if (!image.readRows(done, count, layout, sink.room(), rowStride, progress, error)) return error;
    if (done == 0) {
      if (const std::string note = image.note(); !note.empty()) report.error("pcd2bmp: " + job.input + ": note: " + note);
    }
    if (!warned) {
      // Asked after each strip until a warning appears, as one may come up late in the image. With
      // strict, that strip is not passed to the sink.
      const std::string warning = image.warning();
      if (!warning.empty()) report.error("pcd2bmp: " + job.input + ": warning: " + warning);
      warned = !warning.empty();
      if (warned && strict) return "not written: --strict refuses a file with a warning";
    }
    if (!sink.take(count, error)) return error;
    done += count;
  }
  return sink.finish(error) ? "" : error;
}

}  // namespace

// Example: 512 rows before, a strip of 256 at 50 percent and a height of 1024 give (512 + 128) /
// 1024 = 0.625. The clamps keep the result within 0 to 1 even when the strips run past the height.
double fileFraction(int32_t rowsBefore, int32_t stripRows, int32_t percent, int32_t height) {
  if (height <= 0) return 0;
  const double inStrip = stripRows * std::clamp(percent, 0, 100) / 100.0;
  return std::clamp((rowsBefore + inStrip) / height, 0.0, 1.0);
}

namespace {

// Nothing for the header's turn, so that the records of runs that could not ask for another
// still match.
std::string rotationName(int8_t code) {
  static const char* const kClockwise[] = {" rotate 0", " rotate 270", " rotate 180", " rotate 90"};
  // The mask keeps the index within 0 to 3: code 1 gives " rotate 270", and so does 5.
  return code == pcd::kHeaderRotation ? "" : kClockwise[code & 3];
}

}  // namespace

std::string presentedSettings(const pcd::Settings& settings) {
  return std::string(pcd::levelName(settings.level)) + " " + pcd::renderingName(settings.rendering) + " " +
         pcd::colourSpaceName(settings.colour.space) + " " + pcd::whiteName(settings.colour.white) + " " +
         pcd::exposureName(settings.colour.exposure) + rotationName(settings.rotation);
}

// Stored as a tab-separated field of the source record and compared as text. It must hold no tab
// or line end, and any change of wording makes existing outputs look as if written with other
// options.
std::string outputOptions(const ConversionSettings& settings, OutputFormat format) {
  std::string options = std::string(nameOf(format)) + " " + (settings.depth == pcd::Depth::Bytes ? "8" : "16") +
                        "-bit " + settings.presented;
  // Named for JPEG alone, so that a changed quality does not make outputs of the other formats
  // differ.
  if (format == OutputFormat::Jpeg)
    options += " quality " + std::to_string(settings.quality) + " " + subsamplingName(settings.subsampling);
  return options;
}

OutputSpace outputSpace(const pcd::OutputColour& colour) {
  return {colour.isStandardSrgb(), pcd::describeSpace(colour.space, colour.white),
          pcd::icc::profileFor(colour.space, colour.white)};
}

// Width and height are left for the caller to fill in. A file that is no image pac gets just the
// software and colour space.
ScanMetadata scanMetadata(const PacHeader& header, const OutputSpace& space) {
  ScanMetadata scan;
  scan.software = std::string("pcd2bmp ") + kProgramVersion;
  scan.space = space;
  if (header.isImagePac) {
    scan.created = header.info.created;
    scan.make = header.info.scannerVendor;
    scan.model = header.info.scannerProduct;
    scan.xmp = xmpPacket(scanFacts(header.info));
  }
  return scan;
}

// The image source serves the thread's later jobs too, so it is closed after success, failure and
// lack of memory alike.
std::string Conversion::convert(const Job& job, size_t slot, bool& warned) {
  warned = false;
  uint32_t width = 0, height = 0;
  std::string error;
  try {
    if (!job.discPacs.empty()) image_.turnThumbnails(thumbnailTurns(files_, job.discPacs));
    const bool opened = image_.open(job.input, width, height, error);
    uint32_t checked = 0, mended = 0, lost = 0;
    // Reported even when the open failed, so that the manifest can show the sectors a failed
    // picture lost.
    if (image_.sectors(checked, mended, lost)) report_.sectorsRead(slot, checked, mended, lost);
    if (opened) error = convertOpened(job, slot, width, height, warned);
  } catch (const std::bad_alloc&) {
    error = "not enough memory for the image";
  }
  image_.close();
  return error;
}

std::string Conversion::convertOpened(const Job& job, size_t slot, uint32_t width, uint32_t height, bool& warned) {
  BmpLayout layout;
  std::string error;
  // Declared before the sink, which refers to it: on an early return the sink is destroyed first.
  const std::unique_ptr<OutputFile> output = files_.newOutputFile();
  // BMP's layout is worked out for the other formats too, since its row count drives the reading;
  // a size it refuses is therefore refused for them all.
  if (!layOutBmp(width, height, layout, error) || !output->create(job.output, error)) return error;
  // stripRows must be above zero, or the loop in readImage would never advance.
  const uint32_t rowsPerRead = std::min(settings_.stripRows, layout.rows);
  // Rows of either depth as BMP lays out its 24-bit ones: each a multiple of 4 bytes.
  const uint32_t rowStride = (width * pcd::pixelBytes(settings_.depth) + 3) / 4 * 4;
  std::unique_ptr<RowSink> sink;
  if (job.format == OutputFormat::Bmp) {
    sink = std::make_unique<BmpWriter>(*output, layout, rowsPerRead);
  } else {
    // The header is that of the image just opened, so this cannot move ahead of the open.
    ScanMetadata scan = scanMetadata(image_.header(), settings_.space);
    scan.width = width;
    scan.height = height;
    sink = job.format == OutputFormat::Tiff
               ? std::unique_ptr<RowSink>(std::make_unique<TiffSink>(*output, width, height, rowStride, rowsPerRead,
                                                                     settings_.depth, scan))
               : encoders_.newEncoder(job.format, *output, width, height, rowStride, rowsPerRead, settings_.depth,
                                      scan, settings_.quality, settings_.subsampling);
  }
  StripProgress progress(report_, slot, job.input, height);
  // A null progress spares the reader the reporting when nothing shows it.
  error = readImage(image_, job, layout.rows, rowStride, rowsPerRead, *sink,
                    report_.showsProgress() ? &progress : nullptr, report_, interrupts_, settings_.strict, warned);
  if (!error.empty()) return error;
  // The sink writes into output, so it is destroyed before the commit.
  sink.reset();
  return output->commit(settings_.replace, error) ? "" : error;
}

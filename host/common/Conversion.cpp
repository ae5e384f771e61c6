/*
 * Carries an image from the platform's reader to an output file in strips of rows. convertFile
 * opens the image, creates the output and picks a sink by format, then readImage moves each strip
 * from the reader into the sink's own buffer and has the sink take it. The output is committed
 * only after readImage returns no error; on an earlier return it is dropped with its temporary
 * file. The image belongs to the caller, so convertFile and describeFile close it before they
 * return.
 */
#include "Conversion.h"

#include <algorithm>
#include <memory>
#include <new>

#include "BmpFile.h"
#include "BmpWriter.h"
#include "PacHeader.h"
#include "ProgressBar.h"
#include "TiffSink.h"
#include "Version.h"

namespace {

// Where the reader's progress goes: the bar's share of the file, from the strip being read.
class StripProgress final : public ReadProgress {
 public:
  StripProgress(Console& console, size_t slot, const std::string& name, uint32_t height)
      : console_(console), slot_(slot), name_(name), height_(static_cast<int32_t>(height)) {}

  // Must come before each read, since the percentages that follow count that strip alone.
  void startStrip(uint32_t rowsBefore, uint32_t rows) {
    rowsBefore_ = static_cast<int32_t>(rowsBefore);
    stripRows_ = static_cast<int32_t>(rows);
  }
  void percentDone(int32_t percent) override {
    console_.progress(slot_, fileFraction(rowsBefore_, stripRows_, percent, height_), name_);
  }

 private:
  // The console and the name are held by reference and must outlive this object; convertFile
  // passes its own parameters.
  Console& console_;
  const size_t slot_;
  const std::string& name_;
  const int32_t height_;
  int32_t rowsBefore_ = 0;
  int32_t stripRows_ = 0;
};

// Reads every row, rowsPerRead at a time, in the order and layout the sink takes them; a
// stop asked of interrupts ends it between two reads. The reader's warning about the image
// is printed once; the file is still converted.
std::string readImage(ImageSource& image, const Job& job, uint32_t rows, uint32_t rowStride,
                      uint32_t rowsPerRead, RowSink& sink, StripProgress* progress,
                      Console& console, const Interrupts& interrupts, bool strict, bool& warned) {
  std::string error;
  if (!sink.start(error)) return error;
  warned = false;
  const RowLayout layout = sink.layout();
  // With 40 rows and 16 per read the strips are 16, 16 and 8 rows. rowsPerRead must not be 0, or
  // done would never advance.
  for (uint32_t done = 0; done < rows;) {
    if (interrupts.stopRequested()) return "interrupted";
    const uint32_t count = std::min(rowsPerRead, rows - done);
    if (progress) progress->startStrip(done, count);
    // room() is asked again for each strip, because a sink that gathers several strips moves its
    // free space along.
    if (!image.readRows(done, count, layout, sink.room(), rowStride, progress, error)) return error;
    // Asked after each read until a warning turns up, so one that first appears in a later strip
    // is still reported.
    if (!warned) {
      const std::string warning = image.warning();
      if (!warning.empty()) console.error("pcd2bmp: " + job.input + ": warning: " + warning);
      warned = !warning.empty();
      // Leaves before the sink takes this strip; strips already taken are discarded with the
      // uncommitted output.
      if (warned && strict) return "not written: --strict refuses a file with a warning";
    }
    if (!sink.take(count, error)) return error;
    done += count;
  }
  return sink.finish(error) ? "" : error;
}

}  // namespace

std::string convertFile(Platform& platform, ImageSource& image, const Job& job,
                        const ConversionSettings& settings, Console& console, size_t slot,
                        const Interrupts& interrupts, bool& warned) {
  warned = false;
  try {
    uint32_t width = 0, height = 0;
    BmpLayout layout;
    std::string error;
    const std::unique_ptr<OutputFile> output = platform.newOutputFile();
    // The order matters: the layout needs the size that open fills in, and creating the output
    // last means an unusable input makes no temporary file.
    if (!image.open(job.input, width, height, error) || !layOutBmp(width, height, layout, error) ||
        !output->create(job.output, error)) {
      image.close();
      return error;
    }
    const uint32_t rowsPerRead = std::min(settings.stripRows, layout.rows);
    // Rows of either depth as BMP lays out its 24-bit ones: each a multiple of 4 bytes.
    const uint32_t rowStride = (width * pcd::pixelBytes(settings.depth) + 3) / 4 * 4;
    std::unique_ptr<RowSink> sink;
    if (job.format == OutputFormat::Bmp) {
      sink = std::make_unique<BmpWriter>(*output, layout, rowsPerRead);
    } else {
      const ScanMetadata scan = scanMetadata(platform, job.input, settings.sRGB);
      sink = job.format == OutputFormat::Tiff
                 ? std::unique_ptr<RowSink>(std::make_unique<TiffSink>(*output, width, height, rowStride, rowsPerRead,
                                                                       settings.depth, scan))
                 : platform.newEncoder(job.format, *output, width, height, rowStride, rowsPerRead, settings.depth,
                                       scan, settings.quality);
    }
    StripProgress progress(console, slot, job.input, height);
    error = readImage(image, job, layout.rows, rowStride, rowsPerRead, *sink,
                      console.showsBar() ? &progress : nullptr, console, interrupts, settings.strict, warned);
    image.close();
    if (!error.empty()) return error;
    // The sink holds a reference to the output, so it is destroyed before commit renames the file.
    sink.reset();
    if (!output->commit(settings.replace, error)) return error;
    return {};
  } catch (const std::bad_alloc&) {
    // Unwinding has already destroyed the sink and the output, but the caller's image has to be
    // closed by hand.
    image.close();
    return "not enough memory for the image";
  }
}

ScanMetadata scanMetadata(const Platform& platform, const std::string& input, bool sRGB) {
  ScanMetadata scan;
  scan.software = std::string("pcd2bmp ") + kProgramVersion;
  scan.sRGB = sRGB;
  pcd::ImageInfo info;
  // An unreadable header is no failure: the three fields keep their defaults and the conversion
  // goes on.
  if (readPacHeader(platform, input, info).empty()) {
    scan.created = info.created;
    scan.make = info.scannerVendor;
    scan.model = info.scannerProduct;
  }
  return scan;
}

std::string describeFile(ImageSource& image, const std::string& input, uint32_t& width,
                         uint32_t& height) {
  std::string error;
  const bool opened = image.open(input, width, height, error);
  image.close();
  return opened ? "" : error;
}

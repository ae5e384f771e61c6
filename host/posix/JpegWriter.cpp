/*
 * Compresses the rows with libjpeg into a buffer in memory and writes the finished file to the
 * output in one piece. start, take and finish have to run in that order on the one codec_. An
 * error inside libjpeg jumps back to the setjmp of the member that made the call, which then
 * returns false with the message.
 */
#include "JpegWriter.h"

#include <cstdlib>

#include "ExifBlock.h"


JpegWriter::JpegWriter(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride,
                       uint32_t rowsPerRead, const ScanMetadata& scan, int quality, Subsampling subsampling)
    : output_(output),
      width_(width),
      height_(height),
      rowStride_(rowStride),
      quality_(quality),
      subsampling_(subsampling),
      strip_(size_t{rowsPerRead} * rowStride),
      segments_(jpegMetadataSegments(scan)) {}

JpegWriter::~JpegWriter() {
  // codec_ is destroyed only if start got as far as creating it. The buffer is libjpeg's, from
  // malloc, and is left to the caller to free.
  if (created_) jpeg_destroy_compress(&codec_);
  std::free(file_);
}

// Takes the place of libjpeg's own error_exit, which would end the process. It must not return;
// the cast needs the manager to be the first member of Failure.
void JpegWriter::onError(j_common_ptr codec) {
  auto* failure = reinterpret_cast<Failure*>(codec->err);
  (*codec->err->format_message)(codec, failure->message);
  std::longjmp(failure->jump, 1);
}

bool JpegWriter::failed(std::string& error) {
  error = std::string("the JPEG encoder failed: ") + failure_.message;
  return false;
}

// Each member that calls libjpeg sets the jump target first and holds no object with a
// destructor across the calls.
bool JpegWriter::start(std::string& error) {
  codec_.err = jpeg_std_error(&failure_.manager);
  failure_.manager.error_exit = onError;
  if (setjmp(failure_.jump)) return failed(error);
  jpeg_create_compress(&codec_);
  created_ = true;
  jpeg_mem_dest(&codec_, &file_, &fileBytes_);
  codec_.image_width = width_;
  codec_.image_height = height_;
  codec_.input_components = 3;
  codec_.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, set above, and overwrite the density and sampling
  // factors, which therefore follow.
  jpeg_set_defaults(&codec_);
  jpeg_set_quality(&codec_, quality_, TRUE);
  // JFIF's density says what EXIF's resolution says; libjpeg's default, "none, 1:1", would
  // contradict it.
  codec_.density_unit = 1;  // dots per inch
  codec_.X_density = codec_.Y_density = exif::kPixelsPerInch;
  // The luma's factors against the chroma's 1 and 1.
  codec_.comp_info[0].h_samp_factor = horizontalFactor(subsampling_);
  codec_.comp_info[0].v_samp_factor = verticalFactor(subsampling_);
  for (int c = 1; c < 3; ++c) codec_.comp_info[c].h_samp_factor = codec_.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&codec_, TRUE);
  // libjpeg takes markers only between jpeg_start_compress and the first row.
  for (const JpegSegment& segment : segments_)
    jpeg_write_marker(&codec_, segment.marker, segment.data.data(), static_cast<unsigned>(segment.data.size()));
  return true;
}

bool JpegWriter::take(uint32_t count, std::string& error) {
  if (setjmp(failure_.jump)) return failed(error);
  for (uint32_t i = 0; i < count; ++i) {
    JSAMPROW row = strip_.data() + size_t{i} * rowStride_;
    jpeg_write_scanlines(&codec_, &row, 1);
  }
  return true;
}

bool JpegWriter::finish(std::string& error) {
  if (setjmp(failure_.jump)) return failed(error);
  jpeg_finish_compress(&codec_);
  // fileBytes_ holds the file's size only once jpeg_finish_compress has flushed the buffer.
  output_.expectBytes(fileBytes_);
  return output_.write(file_, fileBytes_, error);
}

#pragma once
// pcd2bmp's output, shared by the conversion threads: result lines on standard output,
// messages on standard error, and one progress bar on standard error for the whole batch.
// Every line is shown as pcd::shownText shows a file's text: names and reasons come from
// files, and a terminal must not take their bytes for its own commands.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "BatchReport.h"
#include "ProgressBar.h"
#include "TextStream.h"

class Console final : public BatchReport {
 public:
  // The bar covers `files` files; it is drawn only when showBar is true, with the name of
  // the file being read when showName is (one file at a time: with several, the names would
  // take turns). Each output's name ends with nameEnd: a line end, or a NUL for xargs -0.
  Console(const TextStream& out, const TextStream& err, bool showBar, bool showName, size_t files,
          char nameEnd = '\n');
  ~Console() override { ended(); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Lines on standard output, each ended by a line end; a line end within lines ends a line.
  void out(const std::string& lines);

  // Each output's name whole, its bytes escaped but with --print0.
  void written(const std::string& output) override;
  void error(const std::string& line) override;
  bool showsProgress() const override { return showBar_; }
  void progress(size_t job, double fraction, const std::string& name) override;
  void finished(size_t job) override;
  void abandoned(size_t job) override;
  // Removes the bar; later progress draws it again.
  void ended() override;

 private:
  void settle(size_t job, bool done);
  // The text goes above the bar, which is drawn again below it.
  void print(const TextStream& stream, const std::string& text);
  void eraseBar();
  void drawBar();
  // Draws the bar when what it shows has changed since it was last drawn.
  void update();

  const bool showBar_;
  const bool showName_;
  const char nameEnd_;
  const TextStream& out_;
  const TextStream& err_;
  std::mutex lock_;
  // How far each file in flight is, in 1/kSteps (0 for the others), and their sum: whole
  // numbers, so that the sum returns exactly to 0 and the bar to 100 % at the end.
  static constexpr uint32_t kSteps = 1u << 16;
  std::vector<uint32_t> steps_;
  uint64_t stepsInFlight_ = 0;
  BatchProgress batch_;
  std::string name_;
  // What the bar on the screen shows, and the columns it covers.
  bool shown_ = false;
  int shownPercent_ = 0;
  size_t shownDone_ = 0;
  std::string shownName_;
  size_t shownColumns_ = 0;
};

#pragma once
// pcd2bmp's output, shared by the conversion threads: result lines on standard output,
// messages on standard error, and one progress bar on standard error for the whole batch.
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class Console {
 public:
  // The bar covers `files` files; it is drawn only when showBar is true.
  Console(bool showBar, size_t files);
  ~Console() { endBar(); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  bool showsBar() const { return showBar_; }
  void out(const std::string& line);
  void error(const std::string& line);
  // File `slot` is `fraction` done; redraws the bar when the whole batch's percentage moves.
  void progress(size_t slot, double fraction, const std::string& name);
  // Removes the bar; later progress draws it again.
  void endBar();

 private:
  // The line goes above the bar, which is drawn again below it.
  void print(FILE* stream, const std::string& line);
  void eraseBar();
  void drawBar();

  const bool showBar_;
  std::mutex lock_;
  std::vector<double> fractions_;
  std::string name_;
  int drawnPercent_ = -1;  // -1: no bar on the screen
};

// True when standard error is an interactive console.
bool standardErrorIsTerminal();

#pragma once
// The process a conversion runs in inside one of the page's workers: standard output and
// error kept as text for the page, no environment (the library's variables are the
// command line's business here), and no Ctrl-C: the page stops a worker by ending it.
#include <memory>
#include <string>

#include "Process.h"

class WebProcess final : public Process {
 public:
  const TextStream& out() const override { return out_; }
  const TextStream& err() const override { return err_; }
  std::string environment(const char*) const override { return {}; }
  const Interrupts& listenForInterrupts(int status) override;
  void endNow(int status) override;

  // What was written to standard output and error so far.
  const std::string& outText() const { return out_.text; }
  const std::string& errText() const { return err_.text; }

 private:
  struct Collected final : TextStream {
    bool isTerminal() const override { return false; }
    size_t columns() const override { return kDefaultColumns; }
    void write(const std::string& more) const override { text += more; }
    mutable std::string text;
  };
  Collected out_, err_;
  std::unique_ptr<Interrupts> interrupts_;
};

#pragma once
// A process whose standard output and error are kept as text, with an environment of the
// test's and Ctrl-C delivered by the test.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Process.h"

// A stream that keeps what was written to it.
class CapturedStream final : public TextStream {
 public:
  explicit CapturedStream(bool terminal = false) : terminal_(terminal) {}
  bool isTerminal() const override { return terminal_; }
  size_t columns() const override { return 80; }
  void write(const std::string& text) const override {
    std::lock_guard<std::mutex> guard(lock_);
    text_ += text;
  }
  void clear() {
    std::lock_guard<std::mutex> guard(lock_);
    text_.clear();
  }
  std::string text() const {
    std::lock_guard<std::mutex> guard(lock_);
    return text_;
  }
  // The bar as last drawn: the text after the last carriage return.
  std::string lastBar() const {
    const std::string all = text();
    return all.substr(all.rfind('\r') + 1);
  }

 private:
  const bool terminal_;
  mutable std::mutex lock_;
  mutable std::string text_;
};

class FakeProcess final : public Process {
 public:
  const TextStream& out() const override { return out_; }
  const TextStream& err() const override { return err_; }
  std::string environment(const char* name) const override {
    const auto found = variables.find(name);
    return found == variables.end() ? "" : found->second;
  }
  const Interrupts& listenForInterrupts(int status) override {
    if (!interrupts) interrupts = std::make_unique<Interrupts>([this, status] { endNow(status); });
    return *interrupts;
  }
  void endNow(int status) override { endedWith = status; }

  void clearOutput() {
    out_.clear();
    err_.clear();
  }
  const CapturedStream& outText() const { return out_; }
  const CapturedStream& errText() const { return err_; }

  std::map<std::string, std::string> variables;
  std::unique_ptr<Interrupts> interrupts;  // once the program listens
  int endedWith = -1;

 private:
  CapturedStream out_, err_;
};

#pragma once
// The native program's process: standard output and error on the terminal or wherever they
// go, the environment, SIGINT and SIGTERM (Signals.h), and the end that leaves no temporary.
#include <memory>

#include "PosixStream.h"
#include "Process.h"

class PosixProcess final : public Process {
 public:
  ~PosixProcess() override;

  const TextStream& out() const override { return out_; }
  const TextStream& err() const override { return err_; }
  std::string environment(const char* name) const override;
  const Interrupts& listenForInterrupts(int status) override;
  void endNow(int status) override;

 private:
  const PosixStream out_{1};
  const PosixStream err_{2};
  std::unique_ptr<Interrupts> interrupts_;
};

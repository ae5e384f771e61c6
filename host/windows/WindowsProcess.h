#pragma once
// The Windows program's process: standard output and error on the console or wherever they
// go, the environment, the console's control events, and the end that leaves no temporary.
#include <memory>

#include "Process.h"
#include "StandardStream.h"

class WindowsProcess final : public Process {
 public:
  ~WindowsProcess() override;

  const TextStream& out() const override { return out_; }
  const TextStream& err() const override { return err_; }
  std::string environment(const char* name) const override;
  const Interrupts& listenForInterrupts(int status) override;
  void endNow(int status) override;

 private:
  const StandardStream out_{STD_OUTPUT_HANDLE};
  const StandardStream err_{STD_ERROR_HANDLE};
  std::unique_ptr<Interrupts> interrupts_;
};

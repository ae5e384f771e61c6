#pragma once
// The process the converter runs in and its console: standard output and error, the
// environment, Ctrl-C, and the end.
#include <string>

#include "Interrupts.h"
#include "TextStream.h"

class Process {
 public:
  virtual ~Process() = default;

  virtual const TextStream& out() const = 0;
  virtual const TextStream& err() const = 0;
  // The variable's value; empty when it is unset.
  virtual std::string environment(const char* name) const = 0;
  // Ctrl-C from now on, for as long as the process lives, since one may come at any moment
  // up to its end (Interrupts.h): the first asks to stop, the next ends the process at once
  // with status, leaving no temporary file.
  virtual const Interrupts& listenForInterrupts(int status) = 0;
  // Ends the process with status at once, leaving no temporary file.
  virtual void endNow(int status) = 0;
};

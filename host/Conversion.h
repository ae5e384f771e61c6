#pragma once
// Converting one image pac to a BMP, PNG or TIFF file through the module, and describing one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Console.h"
#include "Interrupts.h"
#include "Jobs.h"
#include "Module.h"

struct ConversionSettings {
  uint32_t stripRows = 16;
  bool replace = false;       // an existing output may be replaced
  bool skipExisting = false;  // a job whose output exists is left alone
};

// Each returns an empty string on success, else the reason (the module's text where the
// module failed). Must run on the thread whose module error slot is to be read. A stop
// asked of interrupts ends the conversion between two reads, the output discarded.
std::string convertFile(const Module& module, const Job& job, const ConversionSettings& settings,
                        Console& console, size_t slot, const Interrupts& interrupts);
std::string describeFile(const Module& module, const std::string& input, int32_t& width,
                         int32_t& height);

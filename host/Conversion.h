#pragma once
// Converting one image pac to a BMP, PNG or TIFF file through the module, and describing one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Console.h"
#include "Jobs.h"
#include "Module.h"

struct ConversionSettings {
  uint32_t stripRows = 16;
  bool replace = false;  // an existing output may be replaced
};

// Each returns an empty string on success, else the reason (the module's text where the
// module failed). Must run on the thread whose module error slot is to be read.
std::string convertFile(const Module& module, const Job& job, const ConversionSettings& settings,
                        Console& console, size_t slot);
std::string describeFile(const Module& module, const std::string& input, int32_t& width,
                         int32_t& height);

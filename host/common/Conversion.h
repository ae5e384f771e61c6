#pragma once
// Converting one image pac to a BMP, PNG or TIFF file through the platform's reader, and
// describing one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Console.h"
#include "ImageSource.h"
#include "Interrupts.h"
#include "Jobs.h"
#include "Platform.h"

struct ConversionSettings {
  uint32_t stripRows = 16;
  bool replace = false;       // an existing output may be replaced
  bool skipExisting = false;  // a job whose output exists is left alone
};

// Each returns an empty string on success, else the reason (the reader's text where the
// reader failed). Must run on the thread whose reader errors are to be read. A stop asked of
// interrupts ends the conversion between two reads, the output discarded.
std::string convertFile(Platform& platform, ImageSource& image, const Job& job,
                        const ConversionSettings& settings, Console& console, size_t slot,
                        const Interrupts& interrupts);
std::string describeFile(ImageSource& image, const std::string& input, uint32_t& width,
                         uint32_t& height);

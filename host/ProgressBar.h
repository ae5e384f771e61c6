#pragma once
// The arithmetic and drawing of pcd2bmp's progress bar.
#include <cstddef>
#include <cstdint>
#include <string>

// How far a file is when a strip of stripRows rows starting after rowsBefore rows is
// percent done; the module's percentages count the current read only.
double fileFraction(int32_t rowsBefore, int32_t stripRows, int32_t percent, int32_t height);

// "[#####-----]  50%  name": fraction (clamped to 0..1) of width cells filled.
std::string renderBar(double fraction, size_t width, const std::string& name);

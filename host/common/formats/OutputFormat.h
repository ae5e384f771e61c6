#pragma once
// The file formats pcd2bmp writes: BMP and TIFF by itself, PNG and JPEG through the
// platform's encoders.
#include <string>

enum class OutputFormat { Bmp, Png, Tiff, Jpeg };

// JPEG's quality, 1 to 100, as its encoders take it, when none is asked for.
constexpr int kDefaultJpegQuality = 95;

// "bmp", "png", "tiff" or "jpeg", in any letter case; false for anything else.
bool parseFormat(const std::string& name, OutputFormat& format);

// The format an output name's extension asks for (.bmp, .png, .tif, .tiff, .jpg, .jpeg, in
// any letter case); false for other names.
bool formatOfName(const std::string& name, OutputFormat& format);

// The extension of outputs pcd2bmp names itself: ".bmp", ".png", ".tif", ".jpg".
const char* extensionOf(OutputFormat format);

// ".bmp, .png, .tif, .tiff, .jpg, .jpeg": every extension formatOfName takes, for messages.
std::string extensionList();

// "BMP", "PNG", "TIFF", "JPEG", for messages.
const char* nameOf(OutputFormat format);

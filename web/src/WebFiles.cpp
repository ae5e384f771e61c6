/*
 * Gathers an output's bytes in memory and passes them to the script in one call at commit, so an
 * output dropped before its commit never reaches the script. The order is create, any number of
 * writes, then commit.
 */
#include "WebFiles.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

// The committed output `name`, size bytes at data, for the worker's script to copy.
EM_JS(void, web_converter_output, (const char* name, const void* data, size_t size), {
  Module["onConversionOutput"](UTF8ToString(name), HEAPU8.slice(data, data + size));
});

namespace {

class MemoryOutput final : public OutputFile {
 public:
  bool create(const std::string& output, std::string&) override {
    name_ = output;
    bytes_.clear();
    return true;
  }
  bool write(const void* data, size_t bytes, std::string&) override {
    const uint8_t* from = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), from, from + bytes);
    return true;
  }
  void expectBytes(uint64_t bytes) override { bytes_.reserve(static_cast<size_t>(bytes)); }
  bool commit(bool, std::string&) override {
    // The script's slice copies the bytes during this call, so the vector may change or go away
    // afterwards.
    web_converter_output(name_.c_str(), bytes_.data(), bytes_.size());
    return true;
  }

 private:
  std::string name_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<OutputFile> WebFiles::newOutputFile() const { return std::make_unique<MemoryOutput>(); }

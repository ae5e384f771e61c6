/*
 * Wraps each output file so that its bytes pass through a SHA-256 on their way to the real file. A
 * commit that succeeds files the digest and size under the output's name in a map shared by the
 * conversion threads, where digestOf finds them. The wrapper refers back to the HashingFiles that
 * made it, which must outlive it.
 */
#include "HashingFiles.h"

#include "Sha256.h"

class HashingFiles::Output final : public OutputFile {
 public:
  Output(const HashingFiles& files, std::unique_ptr<OutputFile> output) : files_(files), output_(std::move(output)) {}

  bool create(const std::string& output, std::string& error) override {
    name_ = output;
    return output_->create(output, error);
  }
  bool write(const void* data, size_t bytes, std::string& error) override {
    sha_.update(data, bytes);
    size_ += bytes;
    return output_->write(data, bytes, error);
  }
  void expectBytes(uint64_t bytes) override { output_->expectBytes(bytes); }
  bool commit(bool replace, std::string& error) override {
    // A failed commit returns before anything is recorded, so digestOf knows no abandoned output.
    if (!output_->commit(replace, error)) return false;
    const std::lock_guard<std::mutex> lock(files_.mutex_);
    files_.written_[name_] = {sha_.hex(), size_};
    return true;
  }

 private:
  const HashingFiles& files_;
  const std::unique_ptr<OutputFile> output_;
  std::string name_;
  hash::Sha256 sha_;
  uint64_t size_ = 0;
};

std::unique_ptr<OutputFile> HashingFiles::newOutputFile() const {
  return std::make_unique<Output>(*this, files_.newOutputFile());
}

std::string HashingFiles::digestOf(const std::string& output) const {
  uint64_t size = 0;
  return digestOf(output, size);
}

std::string HashingFiles::digestOf(const std::string& output, uint64_t& size) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = written_.find(output);
  // size keeps the caller's value here.
  if (found == written_.end()) return "";
  size = found->second.size;
  return found->second.digest;
}

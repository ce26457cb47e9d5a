// Output destinations of the grove tool over a block buffer that checks every delivery.
#include "output.h"

#include <unistd.h>

#include <cstring>

namespace grove_cli {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

}  // namespace

Output::Output() : buffer_(kBlockSize), stream_(this) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  stream_.exceptions(std::ios::badbit);
}

Output::~Output() = default;

void Output::finish() {
  stream_.flush();
  complete();
}

void Output::drain() {
  const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
  // The buffer is emptied first, so a failed delivery is not repeated by a later flush.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (size != 0) deliver(buffer_.data(), size);
}

Output::int_type Output::overflow(int_type c) {
  drain();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize Output::xsputn(const char* data, std::streamsize size) {
  const auto length = static_cast<std::size_t>(size);
  if (length <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), data, length);
    pbump(static_cast<int>(length));
    return size;
  }
  // A large piece (the writer hands over whole blocks) goes on without another copy.
  drain();
  if (length < buffer_.size()) {
    std::memcpy(pptr(), data, length);
    pbump(static_cast<int>(length));
  } else {
    deliver(data, length);
  }
  return size;
}

int Output::sync() {
  drain();
  return 0;
}

void StandardOutput::deliver(const char* data, std::size_t size) {
  writeAll(STDOUT_FILENO, data, size, "standard output");
}

FileOutput::FileOutput(const std::string& path) {
  if (isSpecialFile(path)) {
    direct_ = std::make_unique<DirectFile>(path);
  } else {
    replacement_ = std::make_unique<Replacement>(path);
  }
}

void FileOutput::deliver(const char* data, std::size_t size) {
  if (direct_) {
    direct_->write(data, size);
  } else {
    replacement_->write(data, size);
  }
}

void FileOutput::complete() {
  if (direct_) {
    direct_->close();
  } else {
    replacement_->commit();
  }
}

InPlaceOutput::InPlaceOutput(const std::string& path, const std::string& original)
    : path_(path), original_(original) {}

void InPlaceOutput::deliver(const char* data, std::size_t size) {
  if (!replacement_) {
    if (size <= original_.size() - matched_ &&
        std::memcmp(original_.data() + matched_, data, size) == 0) {
      matched_ += size;
      return;
    }
    diverge();
  }
  replacement_->write(data, size);
}

void InPlaceOutput::diverge() {
  replacement_ = std::make_unique<Replacement>(path_);
  replacement_->write(original_.data(), matched_);
}

void InPlaceOutput::complete() {
  if (!replacement_) {
    if (matched_ == original_.size()) return;  // the same text: the file stays as it is
    diverge();
  }
  replacement_->commit();
}

}  // namespace grove_cli

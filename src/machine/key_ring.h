// key_ring.h -- the keyboard's 15-key buffer: keys in the order they came, further keys dropped.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace pathsong {

inline constexpr std::size_t kKeyBufferSize = 15;

class KeyRing {
 public:
  // Adds a key behind the others; a full ring drops it, as the keyboard did.
  void push(std::string key) {
    if (count_ < kKeyBufferSize) {
      keys_[(head_ + count_) % kKeyBufferSize] = std::move(key);
      ++count_;
    }
  }
  // Takes the oldest key; "" when none waits.
  std::string pop() {
    if (count_ == 0) {
      return {};
    }
    std::string key = std::move(keys_[head_]);
    head_ = (head_ + 1) % kKeyBufferSize;
    --count_;
    return key;
  }
  void clear() {
    head_ = 0;
    count_ = 0;
  }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

 private:
  std::array<std::string, kKeyBufferSize> keys_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace pathsong

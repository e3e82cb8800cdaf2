// file_descriptor.cpp -- the descriptor owner and the open that takes regular files only.
#include "pictures/gif/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pathsong {

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  close();
}

int FileDescriptor::close() {
  const int descriptor = std::exchange(descriptor_, -1);
  if (descriptor >= 0 && ::close(descriptor) != 0) {
    return errno;
  }
  return 0;
}

ReadOnlyFile openRegularFile(const std::string& name) {
  ReadOnlyFile opened;
  // O_NONBLOCK keeps the open of a FIFO or a device from waiting; a regular file's reads
  // ignore it. O_NOCTTY keeps a terminal from becoming the program's own.
  opened.file = FileDescriptor(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!opened.file.isOpen()) {
    opened.error = errno;
    // A socket cannot be opened at all; it, like anything else there that is not a regular
    // file, is refused as one.
    struct stat status {};
    opened.notRegular = ::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
    return opened;
  }
  struct stat status {};
  if (::fstat(opened.file.get(), &status) != 0) {
    opened.error = errno;
    opened.file.close();
    return opened;
  }
  if (!S_ISREG(status.st_mode)) {
    opened.notRegular = true;
    opened.file.close();
    return opened;
  }
  opened.length = static_cast<std::int64_t>(status.st_size);
  return opened;
}

}  // namespace pathsong

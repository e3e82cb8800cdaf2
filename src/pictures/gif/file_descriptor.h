// file_descriptor.h -- one owner for an open file descriptor, and the safe open for reading.
#pragma once

#include <cstdint>
#include <string>

namespace pathsong {

// Owns one open descriptor and closes it when it goes, so no path out of a caller leaves a
// file open. close() closes it earlier and reports the outcome.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  bool isOpen() const { return descriptor_ >= 0; }
  int get() const { return descriptor_; }
  // Closes the descriptor now: 0, or the errno of a failing close.
  int close();

 private:
  int descriptor_ = -1;
};

// A file opened for reading, or why it was not.
struct ReadOnlyFile {
  FileDescriptor file;      // open only for a regular file
  int error = 0;            // the errno of a failed open or fstat, else 0
  bool notRegular = false;  // the name is a FIFO, a device, a directory or a socket
  std::int64_t length = 0;  // the regular file's length in bytes, in full
};

// Opens `name` for reading. Only a regular file is kept open: the open never waits (a FIFO
// without a writer would block it for ever) and anything else is refused unread.
ReadOnlyFile openRegularFile(const std::string& name);

}  // namespace pathsong

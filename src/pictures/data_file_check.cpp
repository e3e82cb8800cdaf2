// data_file_check.cpp -- measures the eight picture files and refuses to start when one differs.
#include "pictures/data_file_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "input/waits.h"
#include "run/run.h"

namespace pathsong {
namespace {

constexpr std::string_view kPlace = "DataFileCheck";
// New files get ordinary permissions, which the user's umask then narrows.
constexpr mode_t kNewFileMode = 0666;

// Owns one descriptor, so the check never leaves a file open on any path out of it.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

// The message of the fatal report for a failed open or create.
std::string_view failureMessage(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return "Permission denied";
    case ENOENT:
    case ENOTDIR:
      return "Path not found";
    case EEXIST:
      return "File already exists";
    default:
      return "Device I/O error";
  }
}

// Creates the missing file empty. The create is exclusive and follows no symbolic link,
// so a link or a file that appeared meanwhile is never written through.
void createEmpty(Run& run, const std::string& name) {
  const OpenFile created(
      ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
  if (created.descriptor() < 0) {
    run.platform.fatalError(failureMessage(errno), kPlace);
  }
}

struct Measured {
  std::uint32_t length;
  bool created;  // the file was missing and is now there, empty
};

// The file's length as a 32-bit count; a missing file is created and measures 0.
Measured measuredLength(Run& run, std::string_view fileName) {
  const std::string name(fileName);
  const OpenFile file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.descriptor() < 0) {
    if (errno != ENOENT) {
      run.platform.fatalError(failureMessage(errno), kPlace);
    }
    createEmpty(run, name);
    return {0, true};
  }
  const off_t end = ::lseek(file.descriptor(), 0, SEEK_END);
  if (end < 0) {
    run.platform.fatalError(failureMessage(errno), kPlace);
  }
  return {static_cast<std::uint32_t>(end), false};
}

// The screen's text says only that a file is missing or altered; a person at a terminal
// also learns which one, and in which folder the game looked.
void tellWhichFile(Run& run, const CheckedFile& file, const Measured& measured) {
  std::error_code error;
  const std::string folder = std::filesystem::current_path(error).string();
  const std::string where = error ? std::string("the current folder") : folder;
  const std::string name(file.name);
  run.platform.tellTerminal(
      measured.created ? "pathsong: " + name + " is missing in " + where
                       : "pathsong: " + name + " in " + where + " is altered (" +
                             std::to_string(measured.length) + " bytes instead of " +
                             std::to_string(file.length) + ")");
}

[[noreturn]] void refuseToStart(Run& run) {
  run.platform.startUpCheckFailed();
  for (std::string_view line : kDataFileErrorText) {
    run.platform.screen().printString(line, LineEnd::yes);
  }
  waitKeyOrClick(run);
  run.platform.endProgram(ExitStatus::failure);
}

}  // namespace

void DataFileCheck(Run& run) {
  for (const CheckedFile& file : kCheckedFiles) {
    const Measured measured = measuredLength(run, file.name);
    if (measured.length != file.length) {
      tellWhichFile(run, file, measured);
      refuseToStart(run);
    }
  }
}

}  // namespace pathsong

// data_file_check.cpp -- measures the eight picture files and refuses to start when one differs.
#include "pictures/data_file_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "input/waits.h"
#include "pictures/file_descriptor.h"
#include "run/run.h"

namespace pathsong {
namespace {

constexpr std::string_view kPlace = "DataFileCheck";
// New files get ordinary permissions, which the user's umask then narrows.
constexpr mode_t kNewFileMode = 0666;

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
  const FileDescriptor created(
      ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
  if (!created.isOpen()) {
    run.platform.fatalError(failureMessage(errno), kPlace);
  }
}

// The file's length in full; a missing file is created and measures 0. Nothing for a name
// that is not a regular file (a FIFO, a device, a directory): that is never an unaltered
// picture, and opening it must not wait.
std::optional<std::int64_t> measuredLength(Run& run, std::string_view fileName) {
  const std::string name(fileName);
  const ReadOnlyFile opened = openRegularFile(name);
  if (opened.notRegular) {
    return std::nullopt;
  }
  if (!opened.file.isOpen()) {
    if (opened.error != ENOENT) {
      run.platform.fatalError(failureMessage(opened.error), kPlace);
    }
    createEmpty(run, name);
    return 0;
  }
  return opened.length;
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
    if (measuredLength(run, file.name) != static_cast<std::int64_t>(file.length)) {
      refuseToStart(run);
    }
  }
}

}  // namespace pathsong

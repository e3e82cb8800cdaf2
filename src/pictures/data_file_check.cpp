// data_file_check.cpp -- measures the eight picture files and refuses to start when one differs.
#include "pictures/data_file_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "input/waits.h"
#include "pictures/gif/file_descriptor.h"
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
    case ELOOP:
    case ENAMETOOLONG:
      return "Path not found";
    case EEXIST:
      return "File already exists";
    case ENOSPC:
    case EDQUOT:
      return "Disk full";
    default:
      return "Device I/O error";
  }
}

// The folder the game looks in, as a terminal line shows it.
std::string folderShown() {
  std::error_code error;
  const std::string folder = std::filesystem::current_path(error).string();
  return error ? std::string("the current folder") : folder;
}

// The fatal report of a failed open or create; the terminal's line names the file, the
// folder and the system's reason.
[[noreturn]] void fileOperationFailed(Run& run, std::string_view operation, const std::string& name,
                                      int error) {
  run.platform.fatalError(failureMessage(error), kPlace,
                          "cannot " + std::string(operation) + " " + name + " in " + folderShown() +
                              " (" + std::strerror(error) + ")");
}

// Creates the missing file empty. The create is exclusive and follows no symbolic link,
// so a link or a file that appeared meanwhile is never written through.
void createEmpty(Run& run, const std::string& name) {
  const FileDescriptor created(
      ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
  if (!created.isOpen()) {
    fileOperationFailed(run, "create", name, errno);
  }
}

struct Measured {
  std::int64_t length;   // in full, never cut to 32 bits
  bool created = false;  // the file was missing and is now there, empty
  bool notRegular = false;
};

// The file's length; a missing file is created and measures 0. A name that is not a regular
// file (a FIFO, a device, a directory) is never an unaltered picture, and opening it must not
// wait: it is refused unread.
Measured measuredLength(Run& run, std::string_view fileName) {
  const std::string name(fileName);
  const ReadOnlyFile opened = openRegularFile(name);
  if (opened.notRegular) {
    return {.length = -1, .notRegular = true};
  }
  if (!opened.file.isOpen()) {
    if (opened.error != ENOENT) {
      fileOperationFailed(run, "open", name, opened.error);
    }
    createEmpty(run, name);
    return {.length = 0, .created = true};
  }
  return {.length = opened.length};
}

// The screen's text says only that a file is missing or altered; a person at a terminal
// also learns which one, and in which folder the game looked.
void tellWhichFile(Run& run, const CheckedFile& file, const Measured& measured) {
  const std::string where = folderShown();
  const std::string name(file.name);
  if (measured.created) {
    run.platform.tellTerminal(name + " is missing in " + where);
  } else if (measured.notRegular) {
    run.platform.tellTerminal(name + " in " + where + " is not a regular file");
  } else {
    run.platform.tellTerminal(name + " in " + where + " is altered (" +
                              std::to_string(measured.length) + " bytes instead of " +
                              std::to_string(file.length) + ")");
  }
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
    if (measured.length != static_cast<std::int64_t>(file.length)) {
      tellWhichFile(run, file, measured);
      refuseToStart(run);
    }
  }
}

}  // namespace pathsong

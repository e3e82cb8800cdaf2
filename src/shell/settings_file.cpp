// settings_file.cpp -- reading the settings file warily and replacing it whole.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>  // PATH_MAX
#include <cstdlib>  // mkostemp
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "shell/settings.h"
#include "shell/terminal_text.h"

namespace pathsong {

namespace {

constexpr mode_t kFolderMode = 0700;  // as the freedesktop.org folders are made
constexpr std::string_view kTemporaryPrefix = ".settings-";
constexpr std::string_view kTemporaryName = "/.settings-XXXXXX";
// A save takes a moment; a temporary file older than this was left by a game killed in the
// middle of one, never one another game is writing now.
constexpr std::time_t kStaleSeconds = 60;
// As many links as the system itself follows before it gives up (SYMLOOP_MAX).
constexpr int kMostLinks = 40;
// A file of nonsense could have a problem on every line; the terminal is told of this many.
constexpr std::size_t kMostProblemsTold = 5;
constexpr std::string_view kNowhereToKeep =
    "settings are not remembered: neither XDG_CONFIG_HOME nor HOME names a folder";

// A file descriptor closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close itself failed (a write the system could not finish).
  bool close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string systemReason() {
  return std::strerror(errno);
}

std::string folderOf(const std::string& path) {
  return path.substr(0, path.rfind('/'));
}

// Makes `folder` and the folders above it that are missing.
bool makeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
      return false;
    }
    if (slash == std::string::npos) {
      return true;
    }
  }
}

// The game runs in its picture folder; nothing else is ever written there.
bool isWorkingFolder(const std::string& folder) {
  struct stat here {};
  struct stat there {};
  return ::stat(".", &here) == 0 && ::stat(folder.c_str(), &there) == 0 &&
         here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Up to kMaxSettingsBytes + 1 bytes of an open file, so a larger one shows itself as such.
std::optional<std::string> readBounded(int fd) {
  std::string text(kMaxSettingsBytes + 1, '\0');
  std::size_t have = 0;
  while (have < text.size()) {
    const ssize_t got = ::read(fd, text.data() + have, text.size() - have);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return std::nullopt;
    }
    if (got == 0) {
      break;
    }
    have += static_cast<std::size_t>(got);
  }
  text.resize(have);
  return text;
}

// The whole text of the file at `path`; nothing when it cannot be used, and `why` says why
// (left empty when there is no file: not written yet, or nothing changed so far).
std::optional<std::string> readText(const std::string& path, std::string& why) {
  // Without waiting (a FIFO would block the game) and checked to be a plain file before it
  // is read: a device or a FIFO in its place is not a settings file.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno != ENOENT) {
      why = systemReason();
    }
    return std::nullopt;
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    why = systemReason();
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    why = "it is not a regular file";
    return std::nullopt;
  }
  std::optional<std::string> text = readBounded(file.get());
  if (!text) {
    why = systemReason();
  } else if (text->size() > kMaxSettingsBytes) {
    why = "it is far larger than a settings file";
    text.reset();
  }
  return text;
}

// The file a save replaces: `path` itself, or the file its symbolic links lead to (which
// need not exist yet); nothing, and `why` says why, when the links go round in a loop or
// lead to something that is not a regular file (a device is never replaced).
std::optional<std::string> fileBehindLinks(std::string path, std::string& why) {
  for (int link = 0; link < kMostLinks; ++link) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      return path;
    }
    if (!S_ISLNK(status.st_mode)) {
      if (link > 0 && !S_ISREG(status.st_mode)) {
        why = "its link leads to " + terminalText(path) + ", which is not a regular file";
        return std::nullopt;
      }
      return path;
    }
    // Some file systems give a link no size: room for any path then.
    std::string target(
        std::max<std::size_t>(static_cast<std::size_t>(status.st_size), PATH_MAX) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
      return path;  // changed while we looked: the save's own rename will tell
    }
    target.resize(static_cast<std::size_t>(length));
    path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
  }
  why = std::strerror(ELOOP);
  return std::nullopt;
}

bool isTemporaryName(std::string_view name) {
  return name.size() == kTemporaryName.size() - 1 && name.starts_with(kTemporaryPrefix) &&
         std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files of saves that never finished (the game killed in the middle
// of one) from `folder`: plain files of ours, named as a save names them, and old.
void removeStaleTemporaries(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    return;
  }
  const std::time_t staleBefore = std::time(nullptr) - kStaleSeconds;
  while (const dirent* entry = ::readdir(listing)) {
    struct stat status {};
    if (isTemporaryName(entry->d_name) &&
        ::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_mtime < staleBefore) {
      ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

}  // namespace

SettingsFile::SettingsFile(std::string path, Tell tell)
    : path_(std::move(path)), tell_(std::move(tell)) {}

void SettingsFile::tellOnce(const std::string& line) {
  if (!told_) {
    told_ = true;
    tell_(terminalLine(line));
  }
}

Settings SettingsFile::load() {
  if (path_.empty()) {
    tellOnce(std::string(kNowhereToKeep));
    return Settings{};
  }
  std::string why;
  const std::optional<std::string> text = readText(path_, why);
  if (!text) {
    if (!why.empty()) {
      tell_(terminalLine("the settings in " + terminalText(path_) + " are not used (" + why +
                         "); playing with the defaults"));
    }
    return Settings{};
  }
  const SettingsReading reading = readSettings(*text);
  const std::size_t told = std::min(reading.problems.size(), kMostProblemsTold);
  for (std::size_t i = 0; i < told; ++i) {
    tell_(terminalLine(terminalText(path_) + ", " + reading.problems[i]));
  }
  if (reading.problems.size() > told) {
    tell_(terminalLine(terminalText(path_) + ": " + std::to_string(reading.problems.size() - told) +
                       " more lines the game cannot use"));
  }
  return withChoice(Settings{}, reading.choice);
}

void SettingsFile::save(const SettingsChoice& changes) {
  const auto notKept = [this](const std::string& why) {
    tellOnce("the settings could not be kept in " + terminalText(path_) + " (" + why + ")");
  };
  if (path_.empty()) {
    tellOnce(std::string(kNowhereToKeep));
    return;
  }
  if (!makeFolders(folderOf(path_))) {
    notKept(systemReason());
    return;
  }
  std::string why;
  const std::optional<std::string> target = fileBehindLinks(path_, why);
  if (!target) {
    notKept(why);
    return;
  }
  const std::string folder = folderOf(*target);
  if (isWorkingFolder(folder)) {
    notKept("it is the folder the game's pictures are in");
    return;
  }
  removeStaleTemporaries(folder);
  // The file as it is now, not as it was at the start: the player may have edited it since.
  std::string unused;
  const std::string text = settingsText(readText(*target, unused).value_or(""), changes);
  // A name no other game picks (two may run at once); the rename then replaces the file
  // whole. There is no fsync: a change should never make the game stutter, and a file
  // lost in a crash only means the defaults next time.
  std::string temporary = folder + std::string(kTemporaryName);
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) {
    notKept(systemReason());
    return;
  }
  const bool written = writeAll(file.get(), text);
  const int writeError = errno;
  if (!file.close() || !written) {
    const std::string why = written ? systemReason() : std::strerror(writeError);
    ::unlink(temporary.c_str());
    notKept(why);
    return;
  }
  if (::rename(temporary.c_str(), target->c_str()) != 0) {
    const std::string why = systemReason();
    ::unlink(temporary.c_str());
    notKept(why);
  }
}

RememberedSettings::RememberedSettings(SettingsFile& file, const SettingsChoice& choice)
    : file_(file), stored_(file.load()), current_(withChoice(stored_, choice)) {}

void RememberedSettings::setVolume(int volume) {
  change(&Settings::volume, &SettingsChoice::volume, std::clamp(volume, kMinVolume, kMaxVolume));
}

void RememberedSettings::setMuted(bool muted) {
  change(&Settings::muted, &SettingsChoice::muted, muted);
}

void RememberedSettings::setFullScreen(bool fullScreen) {
  change(&Settings::fullScreen, &SettingsChoice::fullScreen, fullScreen);
}

void RememberedSettings::setSpeak(bool speak) {
  change(&Settings::speak, &SettingsChoice::speak, speak);
}

// Played at once; kept only when it differs from what is stored, and then only that setting
// is written: every other line stays as the file has it.
template <typename T>
void RememberedSettings::change(T Settings::*setting, std::optional<T> SettingsChoice::*key,
                                T value) {
  current_.*setting = value;
  if (stored_.*setting != value) {
    stored_.*setting = value;
    SettingsChoice change;
    change.*key = value;
    file_.save(change);
  }
}

}  // namespace pathsong

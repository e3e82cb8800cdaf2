// settings_file.cpp -- reading the settings file warily and replacing it whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>  // mkostemp
#include <cstring>
#include <string>
#include <utility>

#include "shell/settings.h"
#include "shell/terminal_text.h"

namespace pathsong {

namespace {

constexpr mode_t kFolderMode = 0700;  // as the freedesktop.org folders are made
constexpr std::string_view kTemporaryName = "/.settings-XXXXXX";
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
  const auto useDefaults = [this](const std::string& why) {
    tellOnce("the settings in " + terminalText(path_) + " are not used (" + why +
             "); playing with the defaults");
    return Settings{};
  };
  if (path_.empty()) {
    tellOnce(std::string(kNowhereToKeep));
    return Settings{};
  }
  // Without waiting (a FIFO would block the game) and checked to be a plain file before it
  // is read: a device or a FIFO in its place is not a settings file.
  Descriptor file(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) {
      return Settings{};  // not written yet: the first run, or nothing changed so far
    }
    return useDefaults(systemReason());
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    return useDefaults(systemReason());
  }
  if (!S_ISREG(status.st_mode)) {
    return useDefaults("it is not a regular file");
  }
  const std::optional<std::string> text = readBounded(file.get());
  if (!text) {
    return useDefaults(systemReason());
  }
  if (text->size() > kMaxSettingsBytes) {
    return useDefaults("it is far larger than a settings file");
  }
  std::string why;
  if (const std::optional<Settings> settings = parseSettings(*text, why)) {
    return *settings;
  }
  return useDefaults(why);
}

void SettingsFile::save(const Settings& settings) {
  const auto notKept = [this](const std::string& why) {
    tellOnce("the settings could not be kept in " + terminalText(path_) + " (" + why + ")");
  };
  if (path_.empty()) {
    tellOnce(std::string(kNowhereToKeep));
    return;
  }
  const std::string folder = folderOf(path_);
  if (!makeFolders(folder)) {
    notKept(systemReason());
    return;
  }
  if (isWorkingFolder(folder)) {
    notKept("it is the folder the game's pictures are in");
    return;
  }
  // A name no other game picks (two may run at once); the rename then replaces the file
  // whole. There is no fsync: a change should never make the game stutter, and a file
  // lost in a crash only means the defaults next time.
  std::string temporary = folder + std::string(kTemporaryName);
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) {
    notKept(systemReason());
    return;
  }
  const bool written = writeAll(file.get(), settingsText(settings));
  const int writeError = errno;
  if (!file.close() || !written) {
    const std::string why = written ? systemReason() : std::strerror(writeError);
    ::unlink(temporary.c_str());
    notKept(why);
    return;
  }
  if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    const std::string why = systemReason();
    ::unlink(temporary.c_str());
    notKept(why);
  }
}

RememberedSettings::RememberedSettings(SettingsFile& file, const SettingsChoice& choice)
    : file_(file), stored_(file.load()), current_(stored_) {
  current_.volume = choice.volume.value_or(current_.volume);
  current_.muted = choice.muted.value_or(current_.muted);
  current_.fullScreen = choice.fullScreen.value_or(current_.fullScreen);
  current_.speak = choice.speak.value_or(current_.speak);
}

void RememberedSettings::setVolume(int volume) {
  volume = std::clamp(volume, kMinVolume, kMaxVolume);
  current_.volume = volume;
  if (stored_.volume != volume) {
    stored_.volume = volume;
    keep();
  }
}

void RememberedSettings::setMuted(bool muted) {
  current_.muted = muted;
  if (stored_.muted != muted) {
    stored_.muted = muted;
    keep();
  }
}

void RememberedSettings::setFullScreen(bool fullScreen) {
  current_.fullScreen = fullScreen;
  if (stored_.fullScreen != fullScreen) {
    stored_.fullScreen = fullScreen;
    keep();
  }
}

void RememberedSettings::setSpeak(bool speak) {
  current_.speak = speak;
  if (stored_.speak != speak) {
    stored_.speak = speak;
    keep();
  }
}

void RememberedSettings::keep() {
  file_.save(stored_);
}

}  // namespace pathsong

// settings_text.cpp -- the settings file's text, both ways, and where the file lives.
#include <charconv>
#include <string_view>

#include "shell/settings.h"

namespace pathsong {

namespace {

constexpr std::string_view kHeading = "# Pathsong's settings, written by the game.";
constexpr std::string_view kVolume = "volume";
constexpr std::string_view kMute = "mute";
constexpr std::string_view kFullScreen = "fullscreen";
constexpr std::string_view kSpeak = "speak";
constexpr std::string_view kYes = "yes";
constexpr std::string_view kNo = "no";
constexpr std::string_view kFolder = "pathsong";
constexpr std::string_view kFileName = "settings";

std::string_view yesNo(bool value) {
  return value ? kYes : kNo;
}

std::optional<bool> readYesNo(std::string_view value) {
  if (value == kYes) {
    return true;
  }
  if (value == kNo) {
    return false;
  }
  return std::nullopt;
}

// Takes one "name=value" line; false when it is none the file may hold.
bool readLine(std::string_view line, SettingsChoice& seen) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) {
    return false;
  }
  const std::string_view name = line.substr(0, equals);
  const std::string_view value = line.substr(equals + 1);
  if (name == kVolume) {
    seen.volume = volumeFrom(value);
    return seen.volume.has_value();
  }
  if (name == kMute) {
    seen.muted = readYesNo(value);
    return seen.muted.has_value();
  }
  if (name == kFullScreen) {
    seen.fullScreen = readYesNo(value);
    return seen.fullScreen.has_value();
  }
  if (name == kSpeak) {
    seen.speak = readYesNo(value);
    return seen.speak.has_value();
  }
  return false;
}

bool isAbsolute(const char* folder) {
  return folder != nullptr && folder[0] == '/';
}

}  // namespace

std::optional<int> volumeFrom(std::string_view text) {
  int volume = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, volume);
  if (text.empty() || error != std::errc() || stop != end || volume < kMinVolume ||
      volume > kMaxVolume) {
    return std::nullopt;
  }
  return volume;
}

std::string settingsText(const Settings& settings) {
  std::string text(kHeading);
  text += '\n';
  const auto add = [&text](std::string_view name, std::string_view value) {
    text.append(name).append("=").append(value).append("\n");
  };
  add(kVolume, std::to_string(settings.volume));
  add(kMute, yesNo(settings.muted));
  add(kFullScreen, yesNo(settings.fullScreen));
  add(kSpeak, yesNo(settings.speak));
  return text;
}

std::optional<Settings> parseSettings(std::string_view text, std::string& why) {
  SettingsChoice seen;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) {
      why = "its last line is cut short";
      return std::nullopt;
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    if (!readLine(line, seen)) {
      why = "it holds a line the game does not know";
      return std::nullopt;
    }
  }
  if (!seen.volume || !seen.muted || !seen.fullScreen) {
    why = "a setting is missing";
    return std::nullopt;
  }
  // Speech came later than the others: a file written before it knew nothing of it, and
  // means speech off.
  return Settings{*seen.volume, *seen.muted, *seen.fullScreen, seen.speak.value_or(false)};
}

std::string settingsPath(const char* xdgConfigHome, const char* home) {
  // A relative folder in either variable is ignored, as the freedesktop.org folders are.
  std::string folder;
  if (isAbsolute(xdgConfigHome)) {
    folder = xdgConfigHome;
  } else if (isAbsolute(home)) {
    folder = std::string(home) + "/.config";
  } else {
    return {};
  }
  return folder.append("/").append(kFolder).append("/").append(kFileName);
}

}  // namespace pathsong

// settings_text.cpp -- the settings file's text, both ways, and where the file lives.
//
// The file is read key by key, as a person may have written it: names in any case, spaces
// around the "=", Windows line ends, comments. What the game writes back keeps every line it
// did not change.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

#include "shell/settings.h"
#include "shell/terminal_text.h"

namespace pathsong {

namespace {

constexpr std::string_view kHeading = "# Pathsong's settings, written by the game.";
constexpr std::string_view kYes = "yes";
constexpr std::string_view kNo = "no";
constexpr std::string_view kFolder = "pathsong";
constexpr std::string_view kFileName = "settings";
constexpr std::string_view kBlank = " \t";
// What an editor on Windows may put before the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view yesNo(bool value) {
  return value ? kYes : kNo;
}

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<bool> readYesNo(std::string_view value) {
  if (sameLetters(value, kYes)) {
    return true;
  }
  if (sameLetters(value, kNo)) {
    return false;
  }
  return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// One key the file may hold: its name, what it takes, how its value is read into a choice
// and written from one (nothing when the choice does not give it). A new setting is one
// more row.
struct SettingKey {
  std::string_view name;
  std::string_view takes;  // for the line that tells a value was refused
  bool (*read)(std::string_view value, SettingsChoice& into);
  std::optional<std::string> (*written)(const SettingsChoice& from);
};

// A valid value replaces what an earlier line gave; a refused one leaves it.
template <typename T>
bool take(const std::optional<T>& value, std::optional<T>& into) {
  if (value) {
    into = value;
  }
  return value.has_value();
}

std::optional<std::string> yesNoOf(const std::optional<bool>& value) {
  return value ? std::optional<std::string>(yesNo(*value)) : std::nullopt;
}

constexpr std::array kKeys = {
    SettingKey{"volume", "a whole number from 0 to 100",
               [](std::string_view value, SettingsChoice& into) {
                 return take(volumeFrom(value), into.volume);
               },
               [](const SettingsChoice& from) {
                 return from.volume ? std::optional(std::to_string(*from.volume)) : std::nullopt;
               }},
    SettingKey{"mute", "yes or no",
               [](std::string_view value, SettingsChoice& into) {
                 return take(readYesNo(value), into.muted);
               },
               [](const SettingsChoice& from) { return yesNoOf(from.muted); }},
    SettingKey{"fullscreen", "yes or no",
               [](std::string_view value, SettingsChoice& into) {
                 return take(readYesNo(value), into.fullScreen);
               },
               [](const SettingsChoice& from) { return yesNoOf(from.fullScreen); }},
    // Speech came later than the others: a file written before it says nothing of it,
    // which means speech off.
    SettingKey{"speak", "yes or no",
               [](std::string_view value, SettingsChoice& into) {
                 return take(readYesNo(value), into.speak);
               },
               [](const SettingsChoice& from) { return yesNoOf(from.speak); }},
};

const SettingKey* keyNamed(std::string_view name) {
  const auto* key = std::find_if(kKeys.begin(), kKeys.end(),
                                 [&](const SettingKey& k) { return sameLetters(k.name, name); });
  return key != kKeys.end() ? key : nullptr;
}

// One line of the file, without its line end.
struct Line {
  std::string_view text;
  bool carriageReturn = false;  // it ended in "\r\n"
  bool ended = false;           // a line end follows it
};

// Calls `each` with every line of `text` and its number, counted from 1.
template <typename Each>
void forEachLine(std::string_view text, Each each) {
  if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  for (int number = 1; !text.empty(); ++number) {
    const auto end = text.find('\n');
    Line line{text.substr(0, end), false, end != std::string_view::npos};
    text.remove_prefix(line.ended ? end + 1 : text.size());
    if (line.text.ends_with('\r')) {
      line.text.remove_suffix(1);
      line.carriageReturn = true;
    }
    each(line, number);
  }
}

bool isComment(std::string_view line) {
  const std::string_view text = trimmed(line);
  return text.empty() || text.front() == '#';
}

// A line's name and value, spaces around them taken off; nothing without an "=".
std::optional<std::pair<std::string_view, std::string_view>> nameAndValue(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos || trimmed(line.substr(0, equals)).empty()) {
    return std::nullopt;
  }
  return std::pair(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
}

std::string quoted(std::string_view text) {
  std::string result(1, '"');
  result.append(terminalText(text)).push_back('"');
  return result;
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

Settings withChoice(Settings base, const SettingsChoice& choice) {
  base.volume = choice.volume.value_or(base.volume);
  base.muted = choice.muted.value_or(base.muted);
  base.fullScreen = choice.fullScreen.value_or(base.fullScreen);
  base.speak = choice.speak.value_or(base.speak);
  return base;
}

SettingsChoice choiceOf(const Settings& settings) {
  return {settings.volume, settings.muted, settings.fullScreen, settings.speak};
}

SettingsReading readSettings(std::string_view text) {
  SettingsReading reading;
  forEachLine(text, [&](const Line& line, int number) {
    if (isComment(line.text)) {
      return;
    }
    const std::string at = "line " + std::to_string(number);
    const auto pair = nameAndValue(line.text);
    if (!pair) {
      reading.problems.push_back(at + ", " + quoted(line.text) +
                                 ", is not a name=value line; it is kept as it is");
      return;
    }
    const auto [name, value] = *pair;
    const SettingKey* key = keyNamed(name);
    if (key == nullptr) {
      reading.problems.push_back(at + ": " + quoted(name) +
                                 " is no setting this version knows; the line is kept as it is");
    } else if (!key->read(value, reading.choice)) {
      reading.problems.push_back(at + ": " + std::string(key->name) + " takes " +
                                 std::string(key->takes) + ", not " + quoted(value));
    }
  });
  return reading;
}

std::string settingsText(const Settings& settings) {
  return settingsText("", choiceOf(settings));
}

std::string settingsText(std::string_view text, const SettingsChoice& changes) {
  std::string result;
  std::array<bool, kKeys.size()> written{};
  bool windowsEnds = false;
  bool lastEnded = true;
  forEachLine(text, [&](const Line& line, int /*number*/) {
    windowsEnds = windowsEnds || line.carriageReturn;
    lastEnded = line.ended;
    const auto pair = isComment(line.text) ? std::nullopt : nameAndValue(line.text);
    const SettingKey* key = pair ? keyNamed(pair->first) : nullptr;
    const auto value = key != nullptr ? key->written(changes) : std::nullopt;
    if (value) {
      // Every line of a changed key gets the new value, so no later line overrides it.
      written[static_cast<std::size_t>(key - kKeys.begin())] = true;
      result.append(key->name).append("=").append(*value);
    } else {
      result.append(line.text);
    }
    result.append(line.carriageReturn ? "\r" : "").append(line.ended ? "\n" : "");
  });
  const std::string_view end = windowsEnds ? "\r\n" : "\n";
  if (result.empty()) {
    result.append(kHeading).append(end);
  } else if (!lastEnded) {
    result.append(end);
  }
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const auto value = kKeys[i].written(changes);
    if (value && !written[i]) {
      result.append(kKeys[i].name).append("=").append(*value).append(end);
    }
  }
  return result;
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

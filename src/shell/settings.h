// settings.h -- what the player chose for the sound and the window, kept between runs.
//
// The desktop keeps them in a small text file of its own (SettingsFile); the page keeps the
// same in its localStorage. A file that cannot be read or written never stops the game: it
// plays with the defaults, or without remembering, and says why once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pathsong {

inline constexpr int kMinVolume = 0;
inline constexpr int kMaxVolume = 100;
// A pad at this volume sounds at about -20 LUFS (bench/tone_loudness.py).
inline constexpr int kDefaultVolume = 63;
// A settings file is a few dozen bytes; no more than this is ever read of one.
inline constexpr std::size_t kMaxSettingsBytes = 4096;

struct Settings {
  int volume = kDefaultVolume;  // kMinVolume to kMaxVolume
  bool muted = false;
  bool fullScreen = false;
  bool speak = false;  // the screens said aloud (the desktop's speech)
  friend bool operator==(const Settings&, const Settings&) = default;
};

// Settings each given or not: what the command line chose for this run alone, or what a
// file's lines have said so far.
struct SettingsChoice {
  std::optional<int> volume;
  std::optional<bool> muted;
  std::optional<bool> fullScreen;
  std::optional<bool> speak = std::nullopt;
};

// A volume written as digits alone, 0 to 100; nothing for anything else.
std::optional<int> volumeFrom(std::string_view text);

// The file's text for `settings`, one "name=value" a line.
std::string settingsText(const Settings& settings);
// The settings a whole file's text holds; nothing, and `why` says what is wrong, when the
// text is not one (a line cut short, a name or value it does not know, a setting missing).
std::optional<Settings> parseSettings(std::string_view text, std::string& why);

// $XDG_CONFIG_HOME/pathsong/settings, else $HOME/.config/pathsong/settings; empty when
// neither gives an absolute folder.
std::string settingsPath(const char* xdgConfigHome, const char* home);

// The settings file of the desktop. Every problem it meets is told on one line, and only
// the first of a run; the game goes on.
class SettingsFile {
 public:
  using Tell = std::function<void(std::string_view line)>;
  // An empty `path` keeps nothing (and says so at the first save).
  SettingsFile(std::string path, Tell tell);

  // The file's settings; the defaults when it is missing (silently) or cannot be read.
  Settings load();
  // Replaces the file with one holding `settings`: written under a name of its own in the
  // same folder and renamed over the old, so a reader (or a second game) never sees half
  // a file. Never writes into the folder the game runs in, where its pictures are.
  void save(const Settings& settings);
  const std::string& path() const { return path_; }

 private:
  void tellOnce(const std::string& line);

  std::string path_;
  Tell tell_;
  bool told_ = false;
};

// The settings one run plays with: the file's, with the command line's choices on top for
// this run. A change the player makes is played at once and kept in the file; a choice of
// the command line the player did not change is not written.
class RememberedSettings {
 public:
  RememberedSettings(SettingsFile& file, const SettingsChoice& choice);

  const Settings& current() const { return current_; }
  void setVolume(int volume);
  void setMuted(bool muted);
  void setFullScreen(bool fullScreen);
  void setSpeak(bool speak);

 private:
  void keep();

  SettingsFile& file_;
  Settings stored_;
  Settings current_;
};

}  // namespace pathsong

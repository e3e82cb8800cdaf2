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
#include <vector>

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
  std::optional<bool> speak;
};

// A volume written as digits alone, 0 to 100; nothing for anything else.
std::optional<int> volumeFrom(std::string_view text);

// The settings of `base` with those `choice` gives put over them.
Settings withChoice(Settings base, const SettingsChoice& choice);
// Every setting of `settings`, each given.
SettingsChoice choiceOf(const Settings& settings);

// What a settings file's text says, key by key: every known key with a valid value is
// taken, whatever the other lines are, and each line that is not one (a value the key does
// not take, a key this version does not know, no "name=value" at all) gives a problem, "line
// N: what is wrong", with the line's own text escaped for a terminal.
struct SettingsReading {
  SettingsChoice choice;
  std::vector<std::string> problems;
};
SettingsReading readSettings(std::string_view text);

// The text of a new settings file holding `settings`, one "name=value" a line.
std::string settingsText(const Settings& settings);
// `text` (a file as it was) with the settings `changes` gives written in: the lines of
// those keys replaced, a key the text lacks added at the end; every other line, comments
// and keys the game does not know among them, kept as it is.
std::string settingsText(std::string_view text, const SettingsChoice& changes);

// $XDG_CONFIG_HOME/pathsong/settings, else $HOME/.config/pathsong/settings; empty when
// neither gives an absolute folder.
std::string settingsPath(const char* xdgConfigHome, const char* home);

// The settings file of the desktop. Every problem it meets is told on a line of its own and
// the game goes on: the lines of the file it cannot use when it is read, and a change that
// cannot be kept once a run.
class SettingsFile {
 public:
  using Tell = std::function<void(std::string_view line)>;
  // An empty `path` keeps nothing (and says so once).
  SettingsFile(std::string path, Tell tell);

  // The file's settings over the defaults, key by key; the defaults alone when it is
  // missing (silently) or cannot be read at all.
  Settings load();
  // Writes the settings `changes` gives into the file as it is now, every other line kept.
  // The new file is written under a name of its own in the folder of the file (of the file
  // a symbolic link leads to, so the link stays) and renamed over the old, so a reader (or
  // a second game) never sees half a file; a temporary file a game left there when it was
  // killed in the middle of a save goes too. Never writes into the folder the game runs in,
  // where its pictures are.
  void save(const SettingsChoice& changes);
  void save(const Settings& settings) { save(choiceOf(settings)); }
  const std::string& path() const { return path_; }

 private:
  void tellOnce(const std::string& line);

  std::string path_;
  Tell tell_;
  bool told_ = false;  // a change not kept, or nowhere to keep one, has been told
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
  template <typename T>
  void change(T Settings::*setting, std::optional<T> SettingsChoice::*key, T value);

  SettingsFile& file_;
  Settings stored_;
  Settings current_;
};

}  // namespace pathsong

// settings_test.cpp -- the remembered settings: the file's text, bad files, safe replacing.
#include "shell/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace pathsong {
namespace {

namespace fs = std::filesystem;

// A scratch folder of its own for each test, gone afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "pathsong-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
    path_ = (folder_ / "pathsong" / "settings").string();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_ / "pathsong", fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }

  SettingsFile file() {
    return SettingsFile(path_, [this](std::string_view line) { lines_.emplace_back(line); });
  }
  void write(const std::string& text) {
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }
  // What the settings folder holds besides the file itself: a temporary file left behind.
  std::vector<std::string> strays() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) {
      if (entry.path().filename() != "settings") {
        names.push_back(entry.path().filename().string());
      }
    }
    return names;
  }

  fs::path folder_;
  std::string path_;
  std::vector<std::string> lines_;
};

const Settings kChanged{25, true, true, true};

TEST_F(SettingsTest, TheGamesOwnTextRoundTrips) {
  for (const Settings& settings : {kChanged, Settings{}, Settings{0, false, true}}) {
    const SettingsReading reading = readSettings(settingsText(settings));
    EXPECT_EQ(withChoice(Settings{}, reading.choice), settings);
    EXPECT_TRUE(reading.problems.empty());
  }
  EXPECT_EQ(settingsText(Settings{63, false, true}),
            "# Pathsong's settings, written by the game.\nvolume=63\nmute=no\nfullscreen=yes\n"
            "speak=no\n");
}

// A file is read key by key: each known key with a valid value counts whatever the other
// lines are, and each line that is of no use is named by its number.
TEST_F(SettingsTest, AFileIsReadKeyByKey) {
  const struct {
    const char* name;
    std::string text;
    Settings read;
    std::vector<std::string> problems;
  } cases[] = {
      {"spaces around the equals sign", "volume = 20\n\tmute\t=\tyes \n", {20, true, false}, {}},
      {"Windows line ends", "volume=20\r\nmute=yes\r\nfullscreen=yes\r\n", {20, true, true}, {}},
      {"names and values in any case",
       "VOLUME=20\nMute=Yes\nFullScreen=NO\n",
       {20, true, false},
       {}},
      {"one key alone", "mute=yes\n", {kDefaultVolume, true, false}, {}},
      {"no line end after the last line", "volume=20\nmute=yes", {20, true, false}, {}},
      {"comments and blank lines",
       "# my own note\n\n   # indented\n  \nvolume=5\n",
       {5, false, false},
       {}},
      {"a byte order mark", "\xEF\xBB\xBFvolume=20\n", {20, false, false}, {}},
      {"the last of two lines wins", "volume=20\nvolume=30\n", {30, false, false}, {}},
      {"a refused value keeps what came before",
       "volume=20\nvolume=loud\n",
       {20, false, false},
       {"line 2: volume takes a whole number from 0 to 100, not \"loud\""}},
      {"a key the game does not know",
       "future=1\nvolume=30\n",
       {30, false, false},
       {"line 1: \"future\" is no setting this version knows; the line is kept as it is"}},
      {"a line without an equals sign",
       "volume=30\njust words\n",
       {30, false, false},
       {"line 2, \"just words\", is not a name=value line; it is kept as it is"}},
      {"a line with no name",
       "=5\nmute=yes\n",
       {kDefaultVolume, true, false},
       {"line 1, \"=5\", is not a name=value line; it is kept as it is"}},
      {"values out of range or misspelt",
       "volume=101\nvolume=2O\nvolume=-1\nmute=maybe\nfullscreen=\n",
       Settings{},
       {"line 1: volume takes a whole number from 0 to 100, not \"101\"",
        "line 2: volume takes a whole number from 0 to 100, not \"2O\"",
        "line 3: volume takes a whole number from 0 to 100, not \"-1\"",
        "line 4: mute takes yes or no, not \"maybe\"",
        "line 5: fullscreen takes yes or no, not \"\""}},
      {"control characters are shown escaped",
       std::string("volume=20\0\nmute=yes\n\x1b[2J=1\n", 27),
       {kDefaultVolume, true, false},
       {"line 1: volume takes a whole number from 0 to 100, not \"20\\x00\"",
        "line 3: \"\\x1b[2J\" is no setting this version knows; the line is kept as it is"}},
      {"speech, remembered later than the others",
       "speak=yes\n",
       {kDefaultVolume, false, false, true},
       {}},
      {"speech refused",
       "speak=loud\n",
       Settings{},
       {"line 1: speak takes yes or no, not \"loud\""}},
      {"an empty file", "", Settings{}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsReading reading = readSettings(c.text);
    EXPECT_EQ(withChoice(Settings{}, reading.choice), c.read);
    EXPECT_EQ(reading.problems, c.problems);
  }
}

// What the game writes back is the file as it was with the changed keys written in: the
// player's comments, unknown keys and line ends stay.
TEST_F(SettingsTest, WritingAChangeKeepsEveryOtherLine) {
  SettingsChoice mute;
  mute.muted = true;
  SettingsChoice loud;
  loud.volume = 90;
  const struct {
    const char* name;
    std::string before;
    SettingsChoice change;
    std::string after;
  } cases[] = {
      {"the player's own file", "# my own note\nvolume = 30\nmute=no\nfuture=1\n", mute,
       "# my own note\nvolume = 30\nmute=yes\nfuture=1\n"},
      {"a key the file lacks is added", "# mine\nvolume=30\n", mute,
       "# mine\nvolume=30\nmute=yes\n"},
      {"a new file gets the heading", "", loud,
       "# Pathsong's settings, written by the game.\nvolume=90\n"},
      {"Windows line ends stay", "VOLUME = 30\r\nx y\r\n", loud, "volume=90\r\nx y\r\n"},
      {"a Windows file's added line", "mute=no\r\n", loud, "mute=no\r\nvolume=90\r\n"},
      {"no line end after the last line", "mute=no", loud, "mute=no\nvolume=90\n"},
      {"every line of the key changes", "volume=10\nvolume=loud\n", loud, "volume=90\nvolume=90\n"},
      {"a comment that names a key stays", "# volume=10\n", loud, "# volume=10\nvolume=90\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string after = settingsText(c.before, c.change);
    EXPECT_EQ(after, c.after);
    // Read back, the change holds.
    const Settings read = withChoice(Settings{}, readSettings(after).choice);
    EXPECT_EQ(withChoice(read, c.change), read);
  }
}

TEST_F(SettingsTest, WhereTheFileLives) {
  EXPECT_EQ(settingsPath("/x/config", "/home/p"), "/x/config/pathsong/settings");
  EXPECT_EQ(settingsPath(nullptr, "/home/p"), "/home/p/.config/pathsong/settings");
  EXPECT_EQ(settingsPath("", "/home/p"), "/home/p/.config/pathsong/settings");
  EXPECT_EQ(settingsPath("relative", "/home/p"), "/home/p/.config/pathsong/settings");
  EXPECT_EQ(settingsPath(nullptr, nullptr), "");
  EXPECT_EQ(settingsPath(nullptr, "home"), "");
}

// Every file that is not a settings file at all gives the defaults and one line, never a
// stopped or frozen game.
TEST_F(SettingsTest, ABadFileGivesTheDefaultsAndOneLine) {
  const struct {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* why;  // "" when nothing is told
  } cases[] = {
      {"missing (the first run)", [](const std::string&) {}, ""},
      {"a directory", [](const std::string& p) { fs::create_directories(p); },
       "not a regular file"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"a symbolic link to /dev/zero",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
      {"a 1 GB file",
       [](const std::string& p) {
         std::ofstream(p) << settingsText(kChanged);
         fs::resize_file(p, 1ULL << 30);  // sparse: costs no disk
       },
       "far larger than a settings file"},
      {"a dangling symbolic link", [](const std::string& p) { fs::create_symlink("nowhere", p); },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_ / "pathsong");
    fs::create_directories(folder_ / "pathsong");
    c.make(path_);
    lines_.clear();
    SettingsFile settings = file();
    EXPECT_EQ(settings.load(), Settings{});
    const bool told = std::string_view(c.why) != "";
    ASSERT_EQ(lines_.size(), told ? 1U : 0U);
    if (told) {
      EXPECT_EQ(lines_[0].rfind("pathsong: the settings in " + path_ + " are not used (", 0), 0U)
          << lines_[0];
      EXPECT_NE(lines_[0].find(c.why), std::string::npos) << lines_[0];
      EXPECT_NE(lines_[0].find("playing with the defaults"), std::string::npos);
    }
  }
}

// A file with lines the game cannot use is still used for the rest, each such line told on
// one terminal line of its own, a screenful of them cut short.
TEST_F(SettingsTest, LinesTheGameCannotUseAreToldOneByOne) {
  write("# my own note\nvolume = 30\nmute=maybe\nfuture=1\nfullscreen=yes\n");
  EXPECT_EQ(file().load(), (Settings{30, false, true}));
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        "pathsong: " + path_ + ", line 3: mute takes yes or no, not \"maybe\"",
                        "pathsong: " + path_ +
                            ", line 4: \"future\" is no setting this version knows; the line "
                            "is kept as it is"}));
  lines_.clear();
  std::string nonsense = "mute=yes\n";
  for (int i = 0; i < 100; ++i) {
    nonsense +=
        "\x7f"
        "ELF\x02\x01\x01 garbage\n";
  }
  write(nonsense);
  EXPECT_EQ(file().load(), (Settings{kDefaultVolume, true, false}));
  ASSERT_EQ(lines_.size(), 6U);
  EXPECT_EQ(lines_[0].rfind("pathsong: " + path_ + ", line 2, \"\\x7fELF\\x02", 0), 0U)
      << lines_[0];
  EXPECT_EQ(lines_[5], "pathsong: " + path_ + ": 95 more lines the game cannot use");
}

// The first change made in the game keeps the player's own lines: the note, the spacing,
// a key of a later version.
TEST_F(SettingsTest, AChangeInTheGameKeepsThePlayersLines) {
  write("# my own note\nvolume = 30\nmute=no\nfuture=1\n");
  SettingsFile settings = file();
  RememberedSettings run(settings, SettingsChoice{});
  EXPECT_EQ(run.current(), (Settings{30, false, false}));
  run.setMuted(true);
  std::ifstream in(path_, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "# my own note\nvolume = 30\nmute=yes\nfuture=1\n");
  // An edit made while the game runs is kept by its next change too.
  write("# edited\nvolume=30\nmute=yes\n");
  run.setFullScreen(true);
  std::ifstream again(path_, std::ios::binary);
  const std::string edited((std::istreambuf_iterator<char>(again)),
                           std::istreambuf_iterator<char>());
  EXPECT_EQ(edited, "# edited\nvolume=30\nmute=yes\nfullscreen=yes\n");
  EXPECT_EQ(lines_.size(), 1U);  // the unknown key, told once when the file was read
}

// A settings file kept elsewhere through a symbolic link (a player's dotfiles) is written
// where the link leads; the link stays a link.
TEST_F(SettingsTest, ALinkIsWrittenThrough) {
  const fs::path dotfiles = folder_ / "dotfiles";
  fs::create_directories(dotfiles / "deeper");
  fs::create_directories(fs::path(path_).parent_path());
  const struct {
    const char* name;
    std::function<fs::path()> make;  // the link made; the file it leads to
  } cases[] = {
      {"an absolute link",
       [&] {
         std::ofstream(dotfiles / "pathsong") << "# kept in my dotfiles\nvolume=20\n";
         fs::create_symlink(dotfiles / "pathsong", path_);
         return dotfiles / "pathsong";
       }},
      {"a relative link to a link",
       [&] {
         std::ofstream(dotfiles / "deeper" / "settings") << "# kept in my dotfiles\nvolume=20\n";
         fs::create_symlink("deeper/settings", dotfiles / "hop");
         fs::create_symlink("../dotfiles/hop", path_);
         return dotfiles / "deeper" / "settings";
       }},
      {"a link to a file not there yet",
       [&] {
         fs::create_symlink(dotfiles / "new", path_);
         return dotfiles / "new";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path_);
    const fs::path target = c.make();
    SettingsFile settings = file();
    RememberedSettings run(settings, SettingsChoice{});
    run.setMuted(true);
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(fs::canonical(path_), fs::canonical(target));
    EXPECT_TRUE(file().load().muted);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    for (const auto& entry : fs::directory_iterator(target.parent_path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".settings-"));
    }
  }
  // Links that go round in a loop, or lead to what is not a regular file, are a save that
  // fails, told; what the link leads to is left alone.
  const struct {
    const char* name;
    std::function<void()> make;
    const char* why;
  } refused[] = {
      {"a loop", [&] { fs::create_symlink("settings", path_); },
       "Too many levels of symbolic links"},
      {"a FIFO",
       [&] {
         ASSERT_EQ(::mkfifo((dotfiles / "fifo").c_str(), 0600), 0);
         fs::create_symlink(dotfiles / "fifo", path_);
       },
       "which is not a regular file"},
      {"a folder", [&] { fs::create_symlink(dotfiles / "deeper", path_); },
       "which is not a regular file"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    fs::remove(path_);
    r.make();
    lines_.clear();
    file().save(kChanged);
    ASSERT_EQ(lines_.size(), 1U);
    EXPECT_NE(lines_[0].find(r.why), std::string::npos) << lines_[0];
    EXPECT_TRUE(fs::is_symlink(path_));
  }
  EXPECT_TRUE(fs::is_fifo(dotfiles / "fifo"));
  EXPECT_TRUE(fs::is_directory(dotfiles / "deeper"));
}

// The temporary file of a save cut short (the game killed in the middle of one) is removed
// at the next save; one as young as a save in progress, and files not the game's, stay.
TEST_F(SettingsTest, AKilledSavesTemporaryFileGoesAtTheNextSave) {
  write(settingsText(kChanged));
  const fs::path settingsFolder = fs::path(path_).parent_path();
  const auto make = [&](const std::string& name, bool old) {
    std::ofstream(settingsFolder / name) << "volume=1\n";
    if (old) {
      fs::last_write_time(settingsFolder / name,
                          fs::last_write_time(settingsFolder / name) - std::chrono::hours(1));
    }
  };
  make(".settings-a1B2c3", true);
  make(".settings-Zz9yY8", true);
  make(".settings-young1", false);   // another game's save, in progress
  make(".settings-toolong7", true);  // not a name a save makes
  make("settings.bak", true);        // the player's
  fs::create_directory(settingsFolder / ".settings-dir123");
  fs::last_write_time(
      settingsFolder / ".settings-dir123",
      fs::last_write_time(settingsFolder / ".settings-dir123") - std::chrono::hours(1));
  file().save(Settings{});
  std::vector<std::string> left = strays();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".settings-dir123", ".settings-toolong7",
                                            ".settings-young1", "settings.bak"}));
  EXPECT_EQ(file().load(), Settings{});
  EXPECT_TRUE(lines_.empty());
}

TEST_F(SettingsTest, AReadOnlyFileIsReadAndStillReplaced) {
  write(settingsText(kChanged));
  fs::permissions(path_, fs::perms::owner_read);
  SettingsFile settings = file();
  EXPECT_EQ(settings.load(), kChanged);
  settings.save(Settings{});
  EXPECT_EQ(file().load(), Settings{});
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(strays().empty());
}

TEST_F(SettingsTest, AnUnreadableFileGivesTheDefaultsAndOneLine) {
  write(settingsText(kChanged));
  fs::permissions(path_, fs::perms::none);
  const auto readWithoutPermission = [this] {
    const bool read = file().load() == Settings{};
    return read && lines_.size() == 1 && lines_[0].find("Permission denied") != std::string::npos;
  };
  if (::geteuid() != 0) {
    EXPECT_TRUE(readWithoutPermission()) << (lines_.empty() ? "nothing told" : lines_[0]);
    return;
  }
  // Root reads every file: the reading is done by a child that is nobody.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(folder_ / "pathsong", fs::perms::owner_all | fs::perms::others_exec);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    ::_exit(dropped && readWithoutPermission() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SettingsTest, SavingMakesTheFoldersAndReplacesTheFileWhole) {
  SettingsFile settings = file();
  EXPECT_EQ(settings.load(), Settings{});
  settings.save(kChanged);
  EXPECT_EQ(file().load(), kChanged);
  settings.save(Settings{});
  EXPECT_EQ(file().load(), Settings{});
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(strays().empty());
}

// A save that cannot be made leaves what was there, no temporary file, and one line for the
// whole run however often it fails.
TEST_F(SettingsTest, ASaveThatFailsTellsOnceAndLeavesTheOldFile) {
  const struct {
    const char* name;
    std::function<void()> make;
    const char* why;
  } cases[] = {
      {"the settings file is a directory", [this] { fs::create_directories(path_); },
       "Is a directory"},
      {"the settings folder is a file", [this] { std::ofstream(folder_ / "pathsong") << "x"; },
       "Not a directory"},
      {"the disk takes no more", [this] { write(settingsText(kChanged)); }, "File too large"},
      {"the settings folder is the game's picture folder",
       [this] {
         write(settingsText(kChanged));
         fs::current_path(folder_ / "pathsong");
       },
       "it is the folder the game's pictures are in"},
  };
  const fs::path started = fs::current_path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_ / "pathsong");
    c.make();
    const bool full = std::string(c.why) == "File too large";
    // A full disk, played by a file size limit: the write is refused as ENOSPC refuses it.
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (full) {
      rlimit tiny = before;
      tiny.rlim_cur = 8;
      ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    lines_.clear();
    SettingsFile settings = file();
    // What the game read first may have been told already; the failed change is told too.
    settings.load();
    const std::size_t toldAtTheStart = lines_.size();
    settings.save(Settings{});
    settings.save(Settings{70, false, false});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    fs::current_path(started);
    ASSERT_EQ(lines_.size(), toldAtTheStart + 1);
    EXPECT_NE(lines_.back().find(c.why), std::string::npos) << lines_.back();
    EXPECT_EQ(lines_.back().rfind("pathsong: the settings could not be kept in " + path_, 0), 0U);
    if (fs::is_regular_file(path_)) {
      EXPECT_EQ(file().load(), kChanged);
    }
    if (fs::is_directory(folder_ / "pathsong")) {
      EXPECT_TRUE(strays().empty());
    }
  }
}

TEST_F(SettingsTest, NoFolderToKeepThemInIsToldOnce) {
  std::vector<std::string> lines;
  SettingsFile settings("", [&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(settings.load(), Settings{});
  settings.save(kChanged);
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_EQ(
      lines[0],
      "pathsong: settings are not remembered: neither XDG_CONFIG_HOME nor HOME names a folder");
}

// Two games writing at once: each replaces the file whole, so a reader only ever finds one
// of the two whole files.
TEST_F(SettingsTest, TwoGamesSavingAtOnceNeverLeaveABrokenFile) {
  const Settings a{10, false, false};
  const Settings b{90, true, true};
  file().save(a);
  const auto keepSaving = [this](Settings settings) {
    SettingsFile game = file();
    for (int i = 0; i < 300; ++i) {
      game.save(settings);
    }
  };
  std::thread first(keepSaving, a);
  std::thread second(keepSaving, b);
  for (int i = 0; i < 300; ++i) {
    const Settings read = file().load();
    EXPECT_TRUE(read == a || read == b) << read.volume;
  }
  first.join();
  second.join();
  EXPECT_TRUE(lines_.empty()) << lines_.front();
  EXPECT_TRUE(strays().empty());
}

// The command line chooses for one run; what the player changes is kept, and the next run
// starts with it.
TEST_F(SettingsTest, AChangeIsKeptForTheNextRunButAnOptionIsNot) {
  write(settingsText(Settings{40, false, false}));
  SettingsFile first = file();
  {
    RememberedSettings run(first, SettingsChoice{80, true, {}, true});
    EXPECT_EQ(run.current(), (Settings{80, true, false, true}));
    run.setMuted(true);  // already so for this run, and now kept too
    run.setFullScreen(true);
  }
  EXPECT_EQ(file().load(), (Settings{40, true, true, false}));
  {
    SettingsFile spoken = file();
    RememberedSettings run(spoken, SettingsChoice{});
    run.setSpeak(true);
  }
  EXPECT_EQ(file().load(), (Settings{40, true, true, true}));
  {
    SettingsFile unspoken = file();
    RememberedSettings run(unspoken, SettingsChoice{{}, {}, {}, false});
    EXPECT_FALSE(run.current().speak);
  }
  EXPECT_EQ(file().load(), (Settings{40, true, true, true})) << "--no-speak holds for its run";
  {
    SettingsFile quiet = file();
    RememberedSettings run(quiet, SettingsChoice{});
    run.setSpeak(false);
  }
  SettingsFile second = file();
  {
    RememberedSettings run(second, SettingsChoice{});
    run.setVolume(30);
  }
  SettingsFile third = file();
  RememberedSettings run(third, SettingsChoice{});
  EXPECT_EQ(run.current(), (Settings{30, true, true}));
  run.setVolume(130);
  EXPECT_EQ(run.current().volume, kMaxVolume);
  EXPECT_TRUE(lines_.empty());
}

}  // namespace
}  // namespace pathsong

// settings_test.cpp -- the remembered settings: the file's text, bad files, safe replacing.
#include "shell/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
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

TEST_F(SettingsTest, TextRoundTripsAndOnlyAWholeFileIsRead) {
  std::string why;
  EXPECT_EQ(parseSettings(settingsText(kChanged), why), kChanged);
  EXPECT_EQ(parseSettings(settingsText(Settings{}), why), Settings{});
  EXPECT_EQ(settingsText(Settings{63, false, true}),
            "# Pathsong's settings, written by the game.\nvolume=63\nmute=no\nfullscreen=yes\n"
            "speak=no\n");
  // A file from before speech was remembered means speech off.
  EXPECT_EQ(parseSettings("volume=20\nmute=no\nfullscreen=yes\n", why),
            (Settings{20, false, true, false}));
  EXPECT_EQ(parseSettings("volume=20\nmute=no\nfullscreen=no\nspeak=yes\n", why),
            (Settings{20, false, false, true}));
  const struct {
    std::string text;
    const char* why;
  } refused[] = {
      {"volume=20\nmute=no\nfullscreen=no", "its last line is cut short"},
      {"volume=20\nmute=no\n", "a setting is missing"},
      {"", "a setting is missing"},
      {"volume=101\nmute=no\nfullscreen=no\n", "it holds a line the game does not know"},
      {"volume=2O\nmute=no\nfullscreen=no\n", "it holds a line the game does not know"},
      {"volume=20\nmute=maybe\nfullscreen=no\n", "it holds a line the game does not know"},
      {"volume=20\nmute=no\nfullscreen=no\nspeak=loud\n", "it holds a line the game does not know"},
      {"volume=20\nmute=no\nfullscreen=no\ncolour=red\n", "it holds a line the game does not know"},
      {std::string("volume=20\0\nmute=no\nfullscreen=no\n", 32),
       "it holds a line the game does not know"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(parseSettings(r.text, why), std::nullopt);
    EXPECT_EQ(why, r.why);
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

// Every file that is not a good settings file gives the defaults and one line, never a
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
      {"truncated",
       [](const std::string& p) { std::ofstream(p) << settingsText(kChanged).substr(0, 50); },
       "cut short"},
      {"nonsense",
       [](const std::string& p) {
         std::ofstream(p) << "\x7f"
                             "ELF\x02\x01\x01 garbage\n";
       },
       "does not know"},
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
    settings.save(Settings{});
    settings.save(Settings{70, false, false});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    fs::current_path(started);
    ASSERT_EQ(lines_.size(), 1U);
    EXPECT_NE(lines_[0].find(c.why), std::string::npos) << lines_[0];
    EXPECT_EQ(lines_[0].rfind("pathsong: the settings could not be kept in " + path_, 0), 0U);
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

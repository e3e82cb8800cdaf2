// data_file_check_test.cpp -- the start-up check of the picture files, in a temporary folder.
#include "pictures/data_file_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/screen_text.h"
#include "support/scripted_run.h"

namespace pathsong {
namespace {

namespace fs = std::filesystem;
using testing::exitStatusOf;
using testing::rowText;
using testing::ScriptedRun;

constexpr Nanos kKeyEvery = 300'000'000;

// Runs each test inside a fresh folder of its own and returns to where it was.
class DataFileCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "pathsong-check-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::current_path(folder_);
    previousMask_ = ::umask(022);
    run_.emplace();
    // A key now and then, so that every wait for a key comes to an end.
    run_->host.setPlayer([](ScriptedHost& host) {
      if (host.monotonicNow() % kKeyEvery < pollInterval) {
        host.pressKey("x");
      }
    });
  }
  void TearDown() override {
    ::umask(previousMask_);
    fs::current_path(home_);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  static void writeFile(std::string_view name, std::size_t length) {
    std::ofstream(std::string(name), std::ios::binary) << std::string(length, 'x');
  }
  // The checked files with their right lengths, from the first up to (not including) `end`.
  static void writeGoodFiles(std::size_t end = kCheckedFiles.size()) {
    for (std::size_t i = 0; i < end; ++i) {
      writeFile(kCheckedFiles[i].name, kCheckedFiles[i].length);
    }
  }
  std::set<std::string> filesHere() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  std::optional<ExitStatus> check() {
    run_->screen().setGraphicsMode();
    return exitStatusOf([&] { DataFileCheck(run_->run); });
  }
  std::string row(int n) const { return rowText(run_->host.frame(), n); }
  bool someRowReads(std::string_view text) const {
    for (int n = 1; n <= kTextRows; ++n) {
      if (row(n) == text) {
        return true;
      }
    }
    return false;
  }

  std::optional<ScriptedRun> run_;
  fs::path home_;
  fs::path folder_;
  mode_t previousMask_ = 0;
};

TEST_F(DataFileCheckTest, PassesSilentlyWhenOnlyTheLengthsMatch) {
  // Other contents than the art, no "reg.pic" and a read-only "win.pic" all pass.
  writeGoodFiles();
  fs::permissions("win.pic", fs::perms::owner_read);
  const std::set<std::string> before = filesHere();
  EXPECT_EQ(check(), std::nullopt);
  EXPECT_EQ(filesHere(), before);
  EXPECT_TRUE(run_->host.terminalLines().empty());
  run_->platform().checkPoint();
  for (int n = 1; n <= kTextRows; ++n) {
    EXPECT_EQ(row(n), "") << "row " << n;
  }
}

TEST_F(DataFileCheckTest, AnEmptyFolderGetsOneEmptyTitleFileAndTheErrorText) {
  EXPECT_EQ(check(), ExitStatus::failure);
  EXPECT_EQ(filesHere(), std::set<std::string>{"titled.pic"});
  EXPECT_EQ(fs::file_size("titled.pic"), 0u);
  struct stat made {};
  ASSERT_EQ(::stat("titled.pic", &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0644u);  // 0666 under the umask 022
  for (std::size_t i = 0; i < kDataFileErrorText.size(); ++i) {
    EXPECT_EQ(row(static_cast<int>(i) + 1), kDataFileErrorText[i]) << "row " << i + 1;
  }
}

TEST_F(DataFileCheckTest, StopsAtTheFirstFileThatDiffersAndOpensNoLaterOne) {
  struct Case {
    std::size_t altered;
    std::optional<long> lengthChange;  // nothing: the file is missing
  };
  const Case cases[] = {
      {2, 1},             // "playfld.pic" one byte longer
      {0, -1},            // "titled.pic" one byte short
      {3, std::nullopt},  // "level.pic" missing
      {7, 4096},          // "win.pic", the last, longer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kCheckedFiles[c.altered].name);
    TearDown();
    SetUp();
    writeGoodFiles(c.altered);
    const CheckedFile& altered = kCheckedFiles[c.altered];
    if (c.lengthChange) {
      writeFile(altered.name, static_cast<std::size_t>(altered.length + *c.lengthChange));
    }
    EXPECT_EQ(check(), ExitStatus::failure);
    std::set<std::string> expected;
    for (std::size_t i = 0; i <= c.altered; ++i) {
      expected.insert(std::string(kCheckedFiles[i].name));
    }
    EXPECT_EQ(filesHere(), expected);
    EXPECT_EQ(fs::file_size(altered.name), c.lengthChange ? altered.length + *c.lengthChange : 0);
    EXPECT_EQ(row(3), " *** ERROR ***");
    EXPECT_EQ(row(9), "Press any Key To Exit !");
    // One line for the terminal names the file and the folder the game looked in.
    const std::string name(altered.name);
    const std::string expectedLine =
        c.lengthChange ? "pathsong: " + name + " in " + folder_.string() + " is altered (" +
                             std::to_string(altered.length + *c.lengthChange) +
                             " bytes instead of " + std::to_string(altered.length) + ")"
                       : "pathsong: " + name + " is missing in " + folder_.string();
    EXPECT_EQ(run_->host.terminalLines(), std::vector<std::string>{expectedLine});
  }
}

TEST_F(DataFileCheckTest, ANameThatIsNoRegularFileOrTooLongInFullIsAnAlteredFile) {
  // Each stands in place of "playfld.pic": the check neither waits on it nor reads it, it
  // is not replaced, and the error text follows. The sparse file is 4 GiB longer than the
  // picture, which a length cut to 32 bits would take for the right one.
  constexpr std::size_t kAltered = 2;
  const std::string name(kCheckedFiles[kAltered].name);
#ifndef __EMSCRIPTEN__
  constexpr std::uintmax_t kFourGiB = std::uintmax_t{1} << 32;
#endif
  const std::pair<std::string_view, std::function<void()>> cases[] = {
      {"directory", [&] { fs::create_directory(name); }},
      {"device", [&] { fs::create_symlink("/dev/zero", name); }},
#ifndef __EMSCRIPTEN__  // Emscripten's file system makes no FIFO and no file past 4 GiB
      {"fifo", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0); }},
      {"sparse 4 GiB more",
       [&] {
         writeFile(name, 0);
         fs::resize_file(name, kFourGiB + kCheckedFiles[kAltered].length);
       }},
#endif
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    TearDown();
    SetUp();
    writeGoodFiles(kAltered);
    make();
    const fs::file_type madeType = fs::symlink_status(name).type();
    EXPECT_EQ(check(), ExitStatus::failure);
    EXPECT_EQ(row(3), " *** ERROR ***");
    EXPECT_EQ(row(9), "Press any Key To Exit !");
    EXPECT_EQ(fs::symlink_status(name).type(), madeType);
    EXPECT_FALSE(fs::exists(kCheckedFiles[kAltered + 1].name));
  }
}

TEST_F(DataFileCheckTest, NeverCreatesThroughASymbolicLink) {
  // A dangling link in place of the first file: the exclusive create refuses it, the link's
  // target is not made, and the fatal report ends the program.
  fs::create_symlink(folder_ / "elsewhere", "titled.pic");
  EXPECT_EQ(check(), ExitStatus::failure);
  EXPECT_FALSE(fs::exists(folder_ / "elsewhere"));
  EXPECT_EQ(filesHere(), std::set<std::string>{"titled.pic"});
  EXPECT_TRUE(someRowReads("File already exists in DataFileCheck"));
  EXPECT_FALSE(someRowReads(" *** ERROR ***"));
}

TEST_F(DataFileCheckTest, AFolderThatCannotTakeTheMissingFileGivesTheFatalReport) {
  // The superuser may write into a read-only folder, but not into the kernel's own.
  if (::geteuid() == 0) {
    fs::current_path("/sys");
  } else {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_EQ(check(), ExitStatus::failure);
  bool reported = false;
  for (int n = 1; n <= kTextRows; ++n) {
    reported = reported || row(n).ends_with(" in DataFileCheck");
  }
  EXPECT_TRUE(reported);
  EXPECT_FALSE(fs::exists("titled.pic"));
}

#ifndef __EMSCRIPTEN__  // Emscripten's file system makes no socket
TEST_F(DataFileCheckTest, TerminalLinesNameTheFileAndTheFolderWithControlsEscaped) {
  // In a folder whose name holds a line end and an escape, each failure's one terminal line
  // names "titled.pic" and the folder, escaped; the screen shows what it always did.
  constexpr const char* kOddFolder = "a\nb\x1b[c";
  constexpr std::string_view kOddFolderShown = "/a\\nb\\x1b[c";
  struct Case {
    std::string_view what;
    std::function<void()> make;
    std::string_view before;  // the line: before the folder, the folder, after it
    std::string after;
    std::string_view screenRow;
  };
  const Case cases[] = {
      {"missing", [] {}, "pathsong: titled.pic is missing in ", "", " *** ERROR ***"},
      {"socket",
       [] {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::string("titled.pic").copy(address.sun_path, sizeof(address.sun_path) - 1);
         const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
         ::close(socket);
       },
       "pathsong: titled.pic in ", " is not a regular file", " *** ERROR ***"},
      {"symbolic link loop", [] { fs::create_symlink("titled.pic", "titled.pic"); },
       "pathsong: Path not found in DataFileCheck: cannot open titled.pic in ",
       " (" + std::string(std::strerror(ELOOP)) + ")", "Path not found in DataFileCheck"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    fs::create_directory(kOddFolder);
    fs::current_path(kOddFolder);
    c.make();
    EXPECT_EQ(check(), ExitStatus::failure);
    const std::string line =
        std::string(c.before) + folder_.string() + std::string(kOddFolderShown) + c.after;
    EXPECT_EQ(run_->host.terminalLines(), std::vector<std::string>{line});
    EXPECT_TRUE(someRowReads(c.screenRow));
  }
}
#endif

TEST_F(DataFileCheckTest, QuittingAtTheErrorTextStillEndsWithAFailure) {
  // Escape or closing the window ends the wait, but the check has failed all the same.
  const std::function<void(ScriptedHost&)> quits[] = {
      [](ScriptedHost& host) { host.pressKey(std::string(1, kEscape)); },
      [](ScriptedHost& host) { host.requestQuit(); },
  };
  for (const auto& quit : quits) {
    TearDown();
    SetUp();
    run_->host.setPlayer([&](ScriptedHost& host) {
      if (row(9) == "Press any Key To Exit !") {
        quit(host);
      }
    });
    EXPECT_EQ(check(), ExitStatus::failure);
    EXPECT_EQ(row(3), " *** ERROR ***");
  }
}

}  // namespace
}  // namespace pathsong

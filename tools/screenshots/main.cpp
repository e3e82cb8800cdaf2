// main.cpp -- pathsong-screenshots: the README's screens and the application icon, made by
// playing the real game on the scripted backend.
//
//   pathsong-screenshots ASSETS_DIR OUT_DIR [ICON_FILE]
//
// Writes OUT_DIR/title.png, icons.png, playing.png and win.png, and the 128x128 icon to
// ICON_FILE (OUT_DIR/icon.png when not given). The same pictures always give the same files.
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "app_icon.h"
#include "game/pads.h"
#include "game/start_up.h"
#include "platform/scripted/scripted_host.h"
#include "player.h"
#include "png_writer/png_writer.h"
#include "run/run.h"
#include "screen_watch/views.h"

namespace {

using namespace pathsong;
using namespace pathsong::screenshots;
namespace fs = std::filesystem;

// A level-1 game takes well under a minute of virtual time; a run that has not ended by
// this limit is stuck, and the host ends it as a closed window would.
constexpr Nanos kTimeLimit = 180 * kNanosPerSecond;

struct MomentFile {
  Moment moment;
  std::string_view file;
};

constexpr std::array<MomentFile, kMomentCount> kMomentFiles{{
    {Moment::title, "title.png"},
    {Moment::icons, "icons.png"},
    {Moment::playing, "playing.png"},
    {Moment::win, "win.png"},
}};

int fail(std::string_view message) {
  std::cerr << "pathsong-screenshots: " << message << '\n';
  return 1;
}

// The game creates an empty file for a missing picture; the tool refuses a folder that
// lacks one instead, so a wrong path never leaves files behind.
bool allPicturesPresent(const fs::path& assets) {
  for (const screen_watch::PictureView& picture : screen_watch::kPictureViews) {
    std::error_code error;
    if (!fs::is_regular_file(assets / picture.file, error)) {
      std::cerr << "pathsong-screenshots: no picture " << (assets / picture.file).string() << '\n';
      return false;
    }
  }
  return true;
}

// Plays until the player ends the program; the shots are in the player.
void play(ScreenshotPlayer& player) {
  const auto host = std::make_unique<ScriptedHost>();
  host->setTimeLimit(kTimeLimit);
  host->setPlayer([&player](ScriptedHost& h) { player(h); });
  const auto run = std::make_unique<Run>(*host);
  try {
    runPathsong(*run);
  } catch (const ProgramExit&) {
    // The player's Escape, its giving up, or the time limit: the shots tell which.
  }
}

bool writeShot(const fs::path& path, const Shot& shot) {
  return png_writer::writeFile(path.string(), png_writer::encodeScreen(shot.pixels, shot.palette));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: pathsong-screenshots ASSETS_DIR OUT_DIR [ICON_FILE]\n";
    return 2;
  }
  const fs::path assets = fs::absolute(argv[1]);
  const fs::path out = fs::absolute(argv[2]);
  const fs::path icon = argc == 4 ? fs::absolute(argv[3]) : out / "icon.png";
  if (!allPicturesPresent(assets)) {
    return 1;
  }
  std::error_code error;
  fs::create_directories(out, error);
  fs::current_path(assets, error);
  if (error) {
    return fail("cannot enter " + assets.string());
  }

  const References references = References::decode();
  const auto player = std::make_unique<ScreenshotPlayer>(references);
  play(*player);
  if (!player->trouble().empty()) {
    return fail(player->trouble());
  }
  for (const MomentFile& moment : kMomentFiles) {
    if (!player->shot(moment.moment).taken) {
      return fail("the game never showed what " + std::string(moment.file) + " needs");
    }
  }

  for (const MomentFile& moment : kMomentFiles) {
    if (!writeShot(out / moment.file, player->shot(moment.moment))) {
      return fail("cannot write " + (out / moment.file).string());
    }
  }
  const Shot& playing = player->shot(Moment::playing);
  const Pad& pad = kPads[static_cast<std::size_t>(player->padInPlayingShot() - 1)];
  const auto iconIndices = appIconIndices(playing.pixels, pad.area.left, pad.area.top);
  if (!png_writer::writeFile(
          icon.string(),
          png_writer::encodeIndexed(kIconSize, kIconSize, iconIndices, playing.palette))) {
    return fail("cannot write " + icon.string());
  }
  return 0;
}

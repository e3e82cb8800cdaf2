// main.cpp -- pathsong-screenshots: the README's screens and the application icon, made by
// playing the real game on the scripted backend.
//
//   pathsong-screenshots ASSETS_DIR OUT_DIR [ICON_DIR [WINDOW_ICON_HEADER [WEB_ICON_DIR]]]
//
// Writes OUT_DIR/title.png, icons.png, playing.png and win.png; the application icon as
// ICON_DIR/pathsong-48.png, -64, -128, -256 and pathsong.svg (ICON_DIR is OUT_DIR when not
// given); the window's icon as a C++ header to WINDOW_ICON_HEADER
// (OUT_DIR/window_icon_pixels.h when not given); and the page's icons as WEB_ICON_DIR/
// icon-192.png, icon-512.png and their maskable kind (ICON_DIR/web when not given). The
// same pictures always give the same files.
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "app_icon.h"
#include "game/pads.h"
#include "game/start_up.h"
#include "hosts/scripted/scripted_host.h"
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

bool writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

// The icon at the sizes of the desktop's icon theme and as a scalable picture. The sizes
// that are whole multiples repeat pixels; 48 averages them.
bool writeIcons(const fs::path& folder, const std::vector<std::uint8_t>& icon,
                const Palette& palette) {
  constexpr int kSmallSize = 48;
  std::error_code error;
  fs::create_directories(folder, error);
  const auto name = [&](int size) {
    return (folder / ("pathsong-" + std::to_string(size) + ".png")).string();
  };
  bool written = png_writer::writeFile(
      name(kSmallSize),
      png_writer::encodeRgb(kSmallSize, kSmallSize, shrunkRgb(icon, palette, kSmallSize)));
  for (const int factor : {1, 2, 4}) {
    const int size = kIconSize * factor;
    written = written &&
              png_writer::writeFile(name(size), png_writer::encodeIndexed(
                                                    size, size, enlarged(icon, factor), palette));
  }
  return written && writeText(folder / "pathsong.svg", svgOf(icon, palette));
}

// The page's icons: the sizes an installed page asks for, and the same on black with room
// around for a maskable icon: every mask keeps a circle of 40 % of the size around the
// middle, which holds the pad's face and its flash icon; only the bezel's corners may go.
bool writeWebIcons(const fs::path& folder, const std::vector<std::uint8_t>& icon,
                   const Palette& palette) {
  constexpr std::uint8_t kBlack = 0;
  struct WebIcon {
    const char* file;
    int size;
    int factor;
  };
  constexpr std::array<WebIcon, 4> kWebIcons{{{"icon-192.png", 192, 3},
                                              {"icon-512.png", 512, 8},
                                              {"icon-maskable-192.png", 192, 2},
                                              {"icon-maskable-512.png", 512, 5}}};
  std::error_code error;
  fs::create_directories(folder, error);
  bool written = true;
  for (const WebIcon& web : kWebIcons) {
    written = written &&
              png_writer::writeFile(
                  (folder / web.file).string(),
                  png_writer::encodeIndexed(web.size, web.size,
                                            framed(icon, web.factor, web.size, kBlack), palette));
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 6) {
    std::cerr << "usage: pathsong-screenshots ASSETS_DIR OUT_DIR [ICON_DIR [WINDOW_ICON_HEADER "
                 "[WEB_ICON_DIR]]]\n";
    return 2;
  }
  const fs::path assets = fs::absolute(argv[1]);
  const fs::path out = fs::absolute(argv[2]);
  const fs::path icons = argc >= 4 ? fs::absolute(argv[3]) : out;
  const fs::path header = argc >= 5 ? fs::absolute(argv[4]) : out / "window_icon_pixels.h";
  const fs::path webIcons = argc == 6 ? fs::absolute(argv[5]) : icons / "web";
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
  if (!writeIcons(icons, iconIndices, playing.palette)) {
    return fail("cannot write the icons into " + icons.string());
  }
  if (!writeWebIcons(webIcons, iconIndices, playing.palette)) {
    return fail("cannot write the page's icons into " + webIcons.string());
  }
  if (!writeText(header, windowIconHeader(iconIndices, playing.palette))) {
    return fail("cannot write " + header.string());
  }
  return 0;
}

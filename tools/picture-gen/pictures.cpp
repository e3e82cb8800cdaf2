// pictures.cpp -- the list of the nine pictures and their encoding and writing.
#include "pictures.h"

#include <fstream>
#include <iostream>

#include "gif_writer/gif_writer.h"
#include "machine/colour_registers.h"
#include "screens.h"

namespace pathsong::art {
namespace {

// Turns the list of pictures into files. For each entry writePictures has render() draw a fresh
// canvas and refuse it if pixels are missing, then encodes it as a GIF and saves it, with an
// optional PPM beside it. The GIF and the PPM take their colours from kPalette but widen the 6-bit
// components by different functions. The first failure ends the run.
bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends here as false, because writing to a failed stream does nothing.
  return static_cast<bool>(out);
}

// The picture as the screen shows it: 6-bit registers widened as the window does.
std::vector<std::uint8_t> previewPpm(const Canvas& canvas) {
  const std::string header =
      "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  // The text header is followed directly by three bytes per pixel, 921600 in all.
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  for (std::uint8_t index : canvas.pixels()) {
    // The canvas must be complete, as an unset pixel would index past the palette.
    const Register& c = kPalette[index];
    for (std::uint8_t component : {c.red, c.green, c.blue}) {
      bytes.push_back(widenComponent(component));
    }
  }
  return bytes;
}

}  // namespace

const std::array<Picture, 9>& pictures() {
  // Static storage keeps the returned reference valid after the call.
  static constexpr std::array<Picture, 9> kPictures{{
      {"titled.pic", titleScreen},
      {"credits.pic", creditsScreen},
      {"reg.pic", howToPlayScreen},
      {"choosed.pic", iconChoiceScreen},
      {"level.pic", levelChoiceScreen},
      {"playfld.pic", playFieldScreen},
      {"win.pic", winScreen},
      {"gameover.pic", gameOverScreen},
      {"timeout.pic", timeoutScreen},
  }};
  return kPictures;
}

std::optional<Canvas> render(const Picture& picture) {
  Canvas canvas;
  picture.draw(canvas);
  if (!canvas.complete()) {
    return std::nullopt;
  }
  return canvas;
}

std::vector<std::uint8_t> encodePicture(const Canvas& canvas) {
  std::array<gif_writer::Rgb, kColourCount> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    // eightBit turns 31 into 125, and 125 / 4 gives 31 again; 63 becomes 255.
    table[i] = {eightBit(kPalette[i].red), eightBit(kPalette[i].green), eightBit(kPalette[i].blue)};
  }
  return gif_writer::encode(kWidth, kHeight, canvas.pixels(), table);
}

bool writePictures(const std::filesystem::path& folder, Preview preview) {
  for (const Picture& picture : pictures()) {
    const std::optional<Canvas> canvas = render(picture);
    if (!canvas) {
      std::cerr << picture.fileName << ": the drawing leaves pixels unset\n";
      // Pictures written before a failure stay in the folder.
      return false;
    }
    const std::filesystem::path path = folder / picture.fileName;
    if (!writeFile(path, encodePicture(*canvas))) {
      std::cerr << path.string() << ": cannot be written\n";
      return false;
    }
    if (preview == Preview::yes) {
      std::filesystem::path ppm = path;
      // The preview keeps the picture's base name, so titled.pic gets titled.ppm.
      ppm.replace_extension(".ppm");
      if (!writeFile(ppm, previewPpm(*canvas))) {
        std::cerr << ppm.string() << ": cannot be written\n";
        return false;
      }
    }
  }
  return true;
}

}  // namespace pathsong::art

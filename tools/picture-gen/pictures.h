// pictures.h -- the nine pictures by file name, drawn and encoded as the game's GIF files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace pathsong::art {

struct Picture {
  std::string_view fileName;
  void (*draw)(Canvas&);
};

// The nine pictures in the order the game first shows them.
const std::array<Picture, 9>& pictures();

// The picture drawn; empty when the drawing left a pixel unset.
std::optional<Canvas> render(const Picture& picture);
// The GIF file of a drawn picture: 640x480, the shared 16-colour global table, LZW data.
std::vector<std::uint8_t> encodePicture(const Canvas& canvas);

enum class Preview { no, yes };

// Draws and writes all nine into `folder` (and a PPM preview of each when asked). Returns
// false, after naming the failing file on stderr, when a picture is incomplete or a file
// cannot be written.
bool writePictures(const std::filesystem::path& folder, Preview preview = Preview::no);

}  // namespace pathsong::art

// show_picture.h -- the game's one way of showing a picture file.
#pragma once

#include <cstdint>
#include <span>

#include "machine/screen.h"
#include "pictures/gif/picture_loader.h"

namespace pathsong {

struct Run;

// The game's screen as the display that loadPicture draws on (marks the screen changed).
PictureDisplay screenDisplay(Screen& screen, std::span<std::uint8_t> displayMemory = {});

// Draws the picture named by pictureName over whatever the screen shows.
void showPicture(Run& run);

}  // namespace pathsong

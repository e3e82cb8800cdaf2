// show_picture.h -- the game's one way of showing a picture file.
#pragma once

namespace pathsong {

struct Run;

// Draws the picture named by pictureName over whatever the screen shows.
void showPicture(Run& run);

}  // namespace pathsong

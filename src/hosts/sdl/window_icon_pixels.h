// window_icon_pixels.h -- the window's icon: the application icon's colour indices, one
// hexadecimal digit a pixel, and its sixteen colours. Made by pathsong-screenshots.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pathsong {

// Holds a square picture as compile-time data in two steps: a character in the rows gives a number
// from 0 to 15, and that number picks an entry of the sixteen-colour table. The size sets the
// number of rows by the array's type and is also the length of each row, so 64 by 64 gives 4096
// pixels. Nothing here runs or needs setting up, and the strings are literals that last as long as
// the program, so a reader may keep views of them and has nothing to free. The colours are 24-bit
// values with no alpha, so a reader that needs opacity has to supply it.
inline constexpr int kWindowIconSize = 64;

// clang-format off
inline constexpr std::array<std::uint32_t, 16> kWindowIconColours{
    0x000000,
    0x080c2c,
    0x101c48,
    0x1c2c69,
    0x304485,
    0x657dbe,
    0x555d79,
    0xe22830,
    0xfac620,
    0x28be48,
    0x38a5fa,
    0x9948e2,
    0xff7d10,
    0xfff2b2,
    0xb6bed6,
    0xffffff,
};

// Reading a pixel takes the row first, then the column: [0][0] is '8', entry 8, 0xfac620. The
// letters are lower case and need their own conversion: 'c' means 12, 0xff7d10, whereas 'c' - '0'
// would give 51, far past the table's end. The compiler rejects a 65th row, but a missing one
// would silently become an empty view, and a row of the wrong length is not noticed at all; so an
// edit must keep 64 rows of 64 digits. The order of the colour table is part of the picture too:
// moving an entry recolours every pixel that names it.
inline constexpr std::array<std::string_view, kWindowIconSize> kWindowIconRows{
    "8888888888888888d888d8d8d8d8d8d8d8d8d8d8d8d8d888d888888888888888",
    "8888888888888888888d888d888d8d8d8d8d888d888d88888888888888888888",
    "8888888888d888d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8888888888888",
    "88888888888888888d888d8d8d8d8d8d8d8d8d8d8d888d888888888888888888",
    "88888888d888d8d8d8d8d8d8d8d8ddd8ddd8d8d8d8d8d8d8d8d8d88888888888",
    "888888888888888d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8888888888888888",
    "888888d8d8d8d8d8d8ddd8ddddddddddddddddddd8ddd8d8d8d8d8d888d88888",
    "8888888888888d8d8d8d8d8d8d8d8d111d8d8d8d8d8d8d8d8d88888888888888",
    "8888d888d8d8d8d8ddd8dddddddddd1c1dddddddddd8ddd8d8d8d8d8d8888888",
    "8888888d888d8d8d8d8d8ddd8ddddd1c1ddddddd8ddd8d8d8d8d888d88888888",
    "88d8d8d8d8d8d8ddddddddddddddd11c11ddddddddddddddd8d8d8d8d8d88888",
    "888888888d8d8d8d8d8ddd8dddddd1ccc1dddddddd8ddd8d8d8d8d8888888888",
    "8888d8d8d8d8dddddddddddddddd11ccc11dfdddddddddddddd8d8d8d8d8d888",
    "8888888d8d8d8ddd8ddddddddddd1ccccc1ddddddddddddd8d8d8d8d88888888",
    "88d8d8d8d8ddddddddddddfdfdfd1ccccc1dfdfdddfdddddddddd8d8d8d8d8d8",
    "88888d8d8d8d8d8dddddddddddd11ccccc11dddddddddddddd8d8d8d8d888888",
    "d8d8d8d8ddddddddddddfdfdfdf1ccccccc1fdfdfdddfdddddddddd8d8d8d888",
    "888d8d8d8d8d8ddddddddddfddd1ccccccc1dddfdddddddddddd8d8d8d8d8888",
    "d8d8d8ddddddddddddfdfdfdfd11ccccccc11dfdfdfdfdfdddddddddd8d8d8d8",
    "88888d8d8d8ddddddddddfdddf1ccccccccc1fdddfdddddddd8ddd8d8d888888",
    "d8d8ddd8ddddddddfdfdfdfdf11ccccccccc11fdfdfdfdddfdddddd8ddd8d8d8",
    "888d8d8d8ddddddddddfdfdfd1ccccccccccc1dfdfdfdddddddddddd8d8d8888",
    "d8d8d8ddddddddfdfdfdfdfff1ccccccccccc1fffdfdfdfdfdfdddddd8d8d8d8",
    "8d8d8d8ddd8ddddddfdddfdf11ccccccccccc11fdfdddfdddddddd8d8d8d8d88",
    "d8d8dddddd111111111111111ccccccccccccc111111111111111dddddd8d8d8",
    "8d8d8d81111ccccccccccccccccccccccccccccccccccccccccc11118d8d8d8d",
    "d8ddddd1ccccccccccccccccccccccccccccccccccccccccccccccc1ddddd8d8",
    "8d8d8d8111ccccccccccccccccccccccccccccccccccccccccccc1118d8d8d88",
    "d8d8ddddd11ccccccccccccccccccccccccccccccccccccccccc11ddddd8d8d8",
    "8d8d8ddddd11ccccccccccccccccccccccccccccccccccccccc11ddd8d8d8d8d",
    "d8ddddddddf11ccccccccccccccccccccccccccccccccccccc11ddddddddd8d8",
    "8d8d8d8ddddd111ccccccccccccccccccccccccccccccccc111ddd8d8d8d8d88",
    "d8d8ddddddddfd11ccccccccccccccccccccccccccccccc11dddddddddd8d8d8",
    "8d8d8dddddddddd11ccccccccccccccccccccccccccccc11dddddddd8d8d8d8d",
    "d8ddddddddfdfdfd11ccccccccccccccccccccccccccc11dfdfdddddddddd8d8",
    "8d8d8d8dddddddddd111ccccccccccccccccccccccc111dddddddd8d8d8d8d88",
    "d8d8ddddddddfdfdfdf11ccccccccccccccccccccc11fdfdfdddddddddd8d8d8",
    "8d8d8d8d8ddddddfdfdf1ccccccccccccccccccccc1fdfdfdddddddd8d8d8d8d",
    "d8ddddddddddddfdfdff1ccccccccccccccccccccc1ffdfdfdfdddddddddd8d8",
    "8d8d8d8ddddddddddfd11ccccccccccccccccccccc11dfdddddddd8d8d8d8d88",
    "d8d8ddddddddddddfdf1ccccccccccccccccccccccc1fdfdfdddddddddd8d8d8",
    "888d8d8d8dddddddddd1ccccccccccccccccccccccc1dddddddddddd8d8d888d",
    "d8d8d8ddddddddfdfd11ccccccccccccccccccccccc11dfdddddddddd8d8d8d8",
    "8d8d8d8d8d8ddddddd1ccccccccccccccccccccccccc1ddddddddd8d8d8d8d88",
    "d8d8d8d8ddddddddfd1cccccccccccc1cccccccccccc1dddddddddd8d8d8d8d8",
    "888d8d8d8ddddddddd1ccccccccccc111ccccccccccc1ddddddd8d8d8d8d8888",
    "d8d8d8ddddddddddd11ccccccccc111d111ccccccccc11fdddddddddd8d8d8d8",
    "88888d8d8d8d8d8dd1ccccccccc11fdddf11ccccccccc1dddd8d8d8d8d888888",
    "d8d8d8d8ddddddddd1ccccccc111fdfdfdf111ccccccc1ddddddddd8d8d8d888",
    "888d888d8d8d8dddd1cccccc11ddddddddddd11cccccc1dd8d8d8d8d888d8888",
    "88d8d8d8d8dddddd11cccc111dfdfdfdfdfdfd111cccc11dddddd8d8d8d8d8d8",
    "888888888d8d8d8d1cccc11ddddddddddddddddd11cccc1d8d8d8d8888888888",
    "8888d8d8d8d8dddd1cc111ddddddddddddddddddd111cc1dddd8d8d8d8d8d888",
    "8888888d8d8d8d8d1c118ddddddddddddddddddd8dd11c1d8d8d8d8d88888888",
    "88d8d8d8d8d8d8dd111ddddddddddddddddddddddddd111dd8d8d8d8d8d88888",
    "888888888d888d8d8d8d8d8d8d8ddd8ddd8ddd8d8d8d8d8d8d888d8888888888",
    "88888888d8d8d8d8d8d8ddddddddddddddddddddddd8d8d8d8d8d8d8d8888888",
    "88888888888d888d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d888d888888888888",
    "888888d8d8d8d8d8d8ddd8ddd8ddddddddddd8ddd8ddd8d8d8d8d8d888888888",
    "88888888888888888d8d8d8d8d8d8d8d8d8d8d8d8d8d8d888888888888888888",
    "888888888888d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d888d88888888888",
    "8888888888888888888d888d8d8d8d8d8d8d8d8d888d88888888888888888888",
    "88888888888888d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8d8888888888888",
    "88888888888888888888888888888d888d888888888888888888888888888888",
};
// clang-format on

}  // namespace pathsong

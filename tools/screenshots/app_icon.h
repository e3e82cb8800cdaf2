// app_icon.h -- the application icon: the flash icon on a lit pad, cut from a frame and
// written at the sizes a desktop asks for, as a scalable picture and as the window's icon.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/host.h"

namespace pathsong::screenshots {

// The icon's own size: one screen pixel to one icon pixel.
inline constexpr int kIconSize = 64;

// The 64x64 colour indices of the icon, cut from a frame in which the pad with its top-left
// corner at (padLeft, padTop) shows the flash icon of the icon choice's second offer.
std::vector<std::uint8_t> appIconIndices(const Pixels& frame, int padLeft, int padTop);

// The icon with every pixel repeated `factor` times across and down.
std::vector<std::uint8_t> enlarged(std::span<const std::uint8_t> indices, int factor);

// The icon enlarged `factor` times in the middle of a size x size square of colour
// `background`: a maskable icon, whose platform may cut it to any shape that keeps the middle.
std::vector<std::uint8_t> framed(std::span<const std::uint8_t> indices, int factor, int size,
                                 std::uint8_t background);

// The icon shrunk to size x size by averaging the colours each new pixel covers, as red,
// green and blue bytes.
std::vector<std::uint8_t> shrunkRgb(std::span<const std::uint8_t> indices, const Palette& palette,
                                    int size);

// The icon as an SVG file: for each colour one path of the runs of that colour in the rows.
std::string svgOf(std::span<const std::uint8_t> indices, const Palette& palette);

// The icon as a C++ header for the window: one string of hexadecimal colour indices per row
// and the sixteen colours as 0xRRGGBB.
std::string windowIconHeader(std::span<const std::uint8_t> indices, const Palette& palette);

}  // namespace pathsong::screenshots

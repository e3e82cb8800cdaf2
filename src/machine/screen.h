// screen.h -- the 640x480 16-colour screen, its colour registers, text grid and image blocks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "machine/colour_registers.h"
#include "machine/host.h"

namespace pathsong {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 30;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr std::uint8_t kTextColour = 15;     // glyph pixels
inline constexpr std::uint8_t kTextBackground = 0;  // the rest of a character cell

enum class LineEnd { no, yes };

// The fatal report's message when a service is called outside its limits.
inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";

// Reports a service called outside its limits; does not return (Platform::fatalError, in
// program_end.cpp).
class FatalReporter {
 public:
  [[noreturn]] virtual void fatalError(std::string_view message, std::string_view place) = 0;

 protected:
  ~FatalReporter() = default;
};

// A screen rectangle held in a fixed number of 16-bit words: word 0 the width, word 1 the
// height, then for each row four plane strips of ceil(w/8) bytes (plane 0 first).
template <std::size_t Capacity>
struct ImageBlock {
  std::array<std::uint16_t, Capacity> words{};
};

// Words a w x h rectangle needs: 2 + 2*h*ceil(w/8).
constexpr long imageBlockWords(long width, long height) {
  return 2 + 2 * height * ((width + 7) / 8);
}

class Screen {
 public:
  explicit Screen(FatalReporter& fatal);

  // Enters the graphics mode if it is not set: pixels to 0, default palette, cursor at
  // (1, 1). Does nothing at all when the mode is already set.
  void setGraphicsMode();
  bool graphicsModeSet() const { return modeSet_; }
  // Back to the system's text mode at the program's end; the next mode set clears again.
  void leaveGraphicsMode();
  // Every pixel to 0 and the cursor to (1, 1); the palette is unchanged.
  void clearScreen();

  // Text grid, rows 1..30 and columns 1..80. A string longer than the rest of its row
  // wraps onto the next row, and a line end on row 30 scrolls the grid up one row, so no
  // text is ever drawn outside the grid.
  void moveCursor(int row, int column);
  void printString(std::string_view text, LineEnd lineEnd);
  void printNumber(long value, LineEnd lineEnd);
  int cursorRow() const { return cursorRow_; }
  // 81 after a character went into column 80: the row is full and the next character
  // wraps.
  int cursorColumn() const { return cursorColumn_; }

  // Image blocks. Corners may come in either order; both belong to the rectangle.
  void captureBlock(int x1, int y1, int x2, int y2, std::span<std::uint16_t> block);
  // The block replaces the pixels under it.
  void drawBlock(int x, int y, std::span<const std::uint16_t> block);

  // Pixel access for the picture writers and for tests. Asking for the pixels to write them
  // marks the screen changed.
  const Pixels& pixels() const { return pixels_; }
  Pixels& pixelsForWriting();
  std::uint8_t pixel(int x, int y) const { return pixels_[y * kScreenWidth + x]; }

  // Colour registers (6 bits a component) and the 16 palette registers that pick one of
  // them for each pixel value. The mode set makes palette register i pick register i.
  std::span<ColourRegister, kColourRegisterCount> colourRegisters();
  std::span<std::uint8_t, kScreenColours> paletteRegisters();
  // The colour each pixel value shows now.
  Palette palette() const;

  // Presentation bookkeeping: true once anything visible changed since the last call.
  bool takeChanged();
  bool changed() const { return changed_; }
  void markChanged() { changed_ = true; }

 private:
  void lineEnd();
  void scrollUp();
  void drawCharacter(char c);

  FatalReporter& fatal_;
  bool modeSet_ = false;
  bool changed_ = false;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  Pixels pixels_{};
  ColourRegisters colourRegisters_{};
  std::array<std::uint8_t, kScreenColours> paletteRegisters_{};
};

// The standard 16-colour default palette, 6 bits a component.
const Palette& defaultPalette();

}  // namespace pathsong

// mouse_driver.h -- the mouse driver stand-in: interrupt 33h's functions 0, 2 and 3 over the Host.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "machine/host.h"

namespace pathsong {

// The interrupt register record: eight 16-bit words in the order ax, bx, cx, dx, bp, si,
// di, flags. The mouse functions read ax and answer in ax to dx; the rest pass through.
struct InterruptRegisters {
  std::array<std::int16_t, 8> words{};
  std::int16_t& ax() { return words[0]; }
  std::int16_t& bx() { return words[1]; }
  std::int16_t& cx() { return words[2]; }
  std::int16_t& dx() { return words[3]; }
};

// The driver functions the game uses.
inline constexpr std::int16_t kMouseReset = 0;       // out: ax = -1 when a mouse is present
inline constexpr std::int16_t kMouseHideCursor = 2;  // hides the system's own cursor
inline constexpr std::int16_t kMouseQuery = 3;       // out: bx = buttons, cx = x, dx = y

inline constexpr std::int16_t kMousePresent = -1;
inline constexpr std::int16_t kMouseButtonCount = 2;  // the reset's bx when a mouse is present
inline constexpr std::int16_t kLeftButtonBit = 1;
inline constexpr std::int16_t kRightButtonBit = 2;

// Reads the pointer as the current poll sees it (once per query).
using ReadPointer = std::function<MouseReport()>;

// Answers the mouse function in ax from the Host and the polled pointer, leaving the record
// as the driver would. A function the driver does not know leaves the record unchanged.
void mouseInterrupt(Host& host, const ReadPointer& readPointer, InterruptRegisters& registers);

}  // namespace pathsong

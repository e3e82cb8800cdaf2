// picture_loader.h -- PictureLoader: open a picture file, decode it onto the display, close it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "machine/colour_registers.h"
#include "pictures/gif/picture_status.h"
#include "pictures/gif/picture_work_area.h"

namespace pathsong {

enum class DisplayMode : std::uint16_t { planar16 = 0, linear256 = 1, planar256 = 2 };
enum class PaletteMethod : std::uint16_t { paletteRegisters = 0, colourRegisters = 1 };

// What loadPicture draws on. `screenPixels`, `colourRegisters` and `paletteRegisters` are the
// 16-colour screen; `displayMemory` is the display memory of the 256-colour layouts: bytes of
// linear256, or four equal planes one after the other for planar256. No writer ever writes
// past the end of the memory it draws to.
struct PictureDisplay {
  std::span<std::uint8_t, kScreenWidth * kScreenHeight> screenPixels;
  std::span<ColourRegister, kColourRegisterCount> colourRegisters;
  std::span<std::uint8_t, kScreenColours> paletteRegisters;
  std::span<std::uint8_t> displayMemory;
};

// The arguments of loadPicture in their order. Pointers are borrowed for the call only.
struct PictureRequest {
  PictureWorkArea* workArea = nullptr;
  std::string fileName;
  DisplayMode displayMode = DisplayMode::planar16;  // values above 2 are refused
  std::uint16_t videoStart = 0;
  std::uint16_t bytesPerLine = 80;
  std::int16_t screenMaxX = 639;
  std::int16_t screenMaxY = 479;
  std::int16_t clipX1 = 0;
  std::int16_t clipY1 = 0;
  std::int16_t clipX2 = 639;
  std::int16_t clipY2 = 479;
  std::int16_t originX = 0;
  std::int16_t originY = 0;
  PaletteMethod paletteMethod = PaletteMethod::colourRegisters;  // values above 1 are refused
  std::uint16_t keepPalette = 0;  // low 8 bits: nonzero leaves the colours alone
  // Receives the global colour table as stored, when not empty (at most its size is written).
  std::span<std::uint8_t> colourTableOut;
  // Receives the colour count, negated when the file has no global table; may be null.
  std::int16_t* colourCountOut = nullptr;
};

// The game's arguments for a full-screen picture on the 640x480 16-colour screen.
PictureRequest gameRequest(PictureWorkArea& workArea, std::string fileName,
                           std::int16_t& colourCountOut);

inline constexpr std::int16_t kLoadSucceeded = 0;
inline constexpr std::int16_t kLoadFailed = -1;

class PictureLoader {
 public:
  // Opens request.fileName, decodes its first image onto `display` and closes the file.
  // Returns 0 on success (and when the clip rectangle is wholly off the screen), -1 on any
  // failure, whose status pictureLastError then gives.
  std::int16_t loadPicture(const PictureRequest& request, const PictureDisplay& display);

  // The work area's size in paragraphs of 16 bytes: 1972.
  static int pictureWorkAreaSize() { return kPictureWorkAreaParagraphs; }

  // The status of the current or last load.
  std::int16_t pictureLastError() const { return statusNumber(lastStatus_); }
  PictureStatus lastStatus() const { return lastStatus_; }

 private:
  PictureStatus lastStatus_ = PictureStatus::ok;
};

}  // namespace pathsong

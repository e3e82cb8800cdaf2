// decoder.h -- the picture decoder's steps, shared by its files; not for other layers.
#pragma once

#include <cstdint>

#include "pictures/gif/picture_loader.h"
#include "pictures/gif/picture_status.h"
#include "pictures/gif/picture_work_area.h"

namespace pathsong {

// A set flag byte of the work area (endOfFile, dataOver, isInterlaced, ...); clear is 0.
inline constexpr std::uint8_t kFlagSet = 0xFF;
// The 16-colour screen's pixels of one byte of a plane.
inline constexpr std::int64_t kPixelsPerPlanarByte = 8;

// One load's view of its work: the work area holds every changing value; the request and the
// display are only read (the display's memory is written).
struct DecodeContext {
  PictureWorkArea& area;
  const PictureRequest& request;
  const PictureDisplay& display;
};

// Fills the file buffer from the start of the file (the first read of a load).
PictureStatus readFirstBuffer(PictureWorkArea& area);
// Takes the next byte of the header. At the end of the buffer the next 8192 bytes are read;
// past the end of the file the load ends with dataEnded.
PictureStatus readByte(PictureWorkArea& area, std::uint8_t& byte);
// Skips `count` bytes of the header, with readByte's rules.
PictureStatus skipBytes(PictureWorkArea& area, int count);
// Reads a data sub-block's size byte and makes its bytes available straight from the
// buffer, moving the unread bytes to the front and refilling when within the last 768.
PictureStatus startSubBlock(PictureWorkArea& area);

// Step 1: the signature, the screen descriptor, the global table and the blocks up to and
// including the image descriptor.
PictureStatus readHeader(DecodeContext& context);
// Step 2: the global table into the colour or palette registers (unless kept).
void loadColours(DecodeContext& context);
// Step 3: the LZW data into rows, drawn as they are finished.
PictureStatus decodeImage(DecodeContext& context);

enum class RowEnd { more, imageDone };
// Draws the finished row through the clip rectangle (unless it was decoded in place) and
// moves to the next row.
RowEnd finishRow(DecodeContext& context);

// rows_in_place.cpp. Decides whether the rows are decoded straight onto the display: when every row
// to be decoded lands there whole and unchanged, each straight after the one before. Then keeps
// what the display shows under the first row.
void chooseRowsInPlace(DecodeContext& context);
// The picture's first pixel on the display, when its rows are decoded in place.
std::uint8_t* inPlaceImage(const DecodeContext& context);
// Keeps in the row buffer what the display shows under the row about to be decoded in place,
// and puts it back there when the load ends before the row is complete.
void keepRowUnderneath(DecodeContext& context);
void putBackRow(DecodeContext& context);

}  // namespace pathsong

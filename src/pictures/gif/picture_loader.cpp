// picture_loader.cpp -- loadPicture: check the arguments, clip, open, decode, close.
#include "pictures/gif/picture_loader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "pictures/gif/decoder.h"
#include "pictures/gif/file_descriptor.h"

namespace pathsong {
namespace {

constexpr std::uint16_t kLastDisplayMode = 2;
constexpr std::uint16_t kLastPaletteMethod = 1;
constexpr std::uint16_t kPlanar16Colours = 16;
constexpr std::uint16_t kLayout256Colours = 256;
constexpr std::uint16_t kKeepPaletteBits = 0xFF;

bool parentExists(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) {
    return true;  // the current directory
  }
  const std::string parent = slash == 0 ? std::string("/") : name.substr(0, slash);
  struct stat status {};
  return ::stat(parent.c_str(), &status) == 0;
}

// Opens the picture file for reading; only a regular file is taken, so a FIFO or a device in
// its place neither blocks the game nor is read, and fails as a refused access.
PictureStatus openPicture(const std::string& name, FileDescriptor& file) {
  ReadOnlyFile opened = openRegularFile(name);
  if (opened.notRegular) {
    return static_cast<PictureStatus>(kFileErrorBase +
                                      static_cast<std::int16_t>(FileError::accessDenied));
  }
  if (!opened.file.isOpen()) {
    // A missing directory is "path not found", as DOS tells it apart from a missing file.
    if (opened.error == ENOENT && !parentExists(name)) {
      return static_cast<PictureStatus>(kFileErrorBase +
                                        static_cast<std::int16_t>(FileError::pathNotFound));
    }
    return fileErrorStatus(opened.error, FileOperation::open);
  }
  file = std::move(opened.file);
  return PictureStatus::ok;
}

// Keeps the normalised clip rectangle; false when it lies wholly off the screen.
bool keepClipRectangle(const PictureRequest& request, PictureWorkArea& area) {
  std::int16_t x1 = request.clipX1;
  std::int16_t y1 = request.clipY1;
  std::int16_t x2 = request.clipX2;
  std::int16_t y2 = request.clipY2;
  if (x1 > x2) {
    std::swap(x1, x2);
  }
  if (y1 > y2) {
    std::swap(y1, y2);
  }
  if (x2 < 0 || x1 > request.screenMaxX || y2 < 0 || y1 > request.screenMaxY) {
    return false;
  }
  area.clipX1 = std::max<std::int16_t>(x1, 0);
  area.clipY1 = std::max<std::int16_t>(y1, 0);
  area.clipX2 = std::min(x2, request.screenMaxX);
  area.clipY2 = std::min(y2, request.screenMaxY);
  return true;  // with a negative largest x or y the corners cross and no row is drawn
}

PictureStatus decode(DecodeContext& context) {
  PictureStatus status = readHeader(context);
  if (status != PictureStatus::ok) {
    return status;
  }
  loadColours(context);
  return decodeImage(context);
}

}  // namespace

PictureRequest gameRequest(PictureWorkArea& workArea, std::string fileName,
                           std::int16_t& colourCountOut) {
  PictureRequest request;
  request.workArea = &workArea;
  request.fileName = std::move(fileName);
  request.colourCountOut = &colourCountOut;
  return request;
}

std::int16_t PictureLoader::loadPicture(const PictureRequest& request,
                                        const PictureDisplay& display) {
  lastStatus_ = PictureStatus::ok;
  PictureWorkArea& area = *request.workArea;
  area = PictureWorkArea{};

  const auto mode = static_cast<std::uint16_t>(request.displayMode);
  if (mode > kLastDisplayMode) {
    lastStatus_ = PictureStatus::badMode;
    return kLoadFailed;
  }
  area.rowWriter = static_cast<RowWriter>(mode);
  area.maxColours =
      request.displayMode == DisplayMode::planar16 ? kPlanar16Colours : kLayout256Colours;
  area.videoStart = request.videoStart;
  area.bytesPerLine = request.bytesPerLine;
  area.screenMaxX = request.screenMaxX;
  area.screenMaxY = request.screenMaxY;

  const auto method = static_cast<std::uint16_t>(request.paletteMethod);
  if (method > kLastPaletteMethod ||
      (request.paletteMethod == PaletteMethod::paletteRegisters && area.maxColours > 16)) {
    lastStatus_ = PictureStatus::badPalette;
    return kLoadFailed;
  }
  area.paletteMethod = static_cast<std::uint8_t>(method);
  area.keepPalette = static_cast<std::uint8_t>(request.keepPalette & kKeepPaletteBits);

  area.originX = request.originX;
  area.originY = request.originY;
  if (!keepClipRectangle(request, area)) {
    return kLoadSucceeded;  // nothing to draw, and the file is never opened
  }

  FileDescriptor file;
  lastStatus_ = openPicture(request.fileName, file);
  if (lastStatus_ != PictureStatus::ok) {
    return kLoadFailed;
  }
  area.fileHandle = file.get();
  lastStatus_ = readFirstBuffer(area);
  if (lastStatus_ == PictureStatus::ok) {
    DecodeContext context{area, request, display};
    lastStatus_ = decode(context);
  }
  const std::int16_t result = lastStatus_ == PictureStatus::ok ? kLoadSucceeded : kLoadFailed;
  // A failing close is recorded but leaves the result as it was.
  if (const int error = file.close(); error != 0) {
    lastStatus_ = fileErrorStatus(error, FileOperation::close);
  }
  return result;
}

}  // namespace pathsong

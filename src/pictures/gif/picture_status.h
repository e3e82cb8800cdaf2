// picture_status.h -- the outcome of a picture load, as PictureLoader keeps it.
#pragma once

#include <cstdint>
#include <string_view>

namespace pathsong {

// The named failures of a load. A status also holds values without a name: 1 to 12 for a
// failing device and 100 + n for a file operation that failed with DOS extended error n.
enum class PictureStatus : std::int16_t {
  ok = 0,
  dataEnded = -1,
  badCode = -2,
  notGif = -3,
  tooManyColours = -4,
  badBlock = -5,
  badMode = -6,
  badPalette = -7,
};

inline constexpr std::int16_t kFileErrorBase = 100;

// The extended error numbers a failing file operation reports (added to kFileErrorBase).
enum class FileError : std::int16_t {
  invalidFunction = 1,
  fileNotFound = 2,
  pathNotFound = 3,
  tooManyOpenFiles = 4,
  accessDenied = 5,
  invalidHandle = 6,
  insufficientMemory = 8,
  sharingViolation = 32,
  generalFailure = 31,
};

// The device error codes of a failing device (the status itself, 1 to 12).
enum class DeviceError : std::int16_t {
  driveNotReady = 2,
  unknownMedia = 7,
  readFault = 11,
  generalFailure = 12,
};

// Which file operation failed; a failing device reads differently from a failing close.
enum class FileOperation { open, read, close };

// The status for a failed file operation with the given errno.
PictureStatus fileErrorStatus(int errorNumber, FileOperation operation);

// "ok", the enumerator's name, "fileError" for 100 + n or "deviceError" for 1 to 12.
std::string_view pictureStatusName(PictureStatus status);

constexpr std::int16_t statusNumber(PictureStatus status) {
  return static_cast<std::int16_t>(status);
}

}  // namespace pathsong

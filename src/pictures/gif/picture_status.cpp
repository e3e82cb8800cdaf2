// picture_status.cpp -- status names and the mapping of Linux file errors to load statuses.
#include "pictures/gif/picture_status.h"

#include <cerrno>

namespace pathsong {
namespace {

// The enum's fixed 16-bit underlying type lets it hold sums that have no enumerator: fileNotFound,
// 2, becomes status 102.
PictureStatus fromFileError(FileError error) {
  return static_cast<PictureStatus>(kFileErrorBase + static_cast<std::int16_t>(error));
}

// No base is added, so driveNotReady stays 2 while the file error numbered 2 becomes 102; device
// codes must stay below kFileErrorBase to remain distinguishable.
PictureStatus fromDeviceError(DeviceError error) {
  return static_cast<PictureStatus>(static_cast<std::int16_t>(error));
}

}  // namespace

// Call this only after a failure: no path returns ok, and even errorNumber 0 reaches the default
// and gives 131.
PictureStatus fileErrorStatus(int errorNumber, FileOperation operation) {
  switch (errorNumber) {
    case ENOENT:
      return fromFileError(FileError::fileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return fromFileError(FileError::pathNotFound);
    case EMFILE:
    case ENFILE:
      return fromFileError(FileError::tooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return fromFileError(FileError::accessDenied);
    case EBADF:
      return fromFileError(FileError::invalidHandle);
    case ENOMEM:
      return fromFileError(FileError::insufficientMemory);
    case EBUSY:
    case ETXTBSY:
      return fromFileError(FileError::sharingViolation);
    case EINVAL:
      return fromFileError(FileError::invalidFunction);
    // A failing device gives its device code, as a critical error would.
    case EIO:
      // Only this case looks at the operation: EIO gives 11 from a read, but 12 from an open or a
      // close.
      return fromDeviceError(operation == FileOperation::read ? DeviceError::readFault
                                                              : DeviceError::generalFailure);
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return fromDeviceError(DeviceError::driveNotReady);
    case EMEDIUMTYPE:
      return fromDeviceError(DeviceError::unknownMedia);
    default:
      return fromFileError(FileError::generalFailure);
  }
}

std::string_view pictureStatusName(PictureStatus status) {
  // Without a default, statuses that have no enumerator leave the switch and are sorted by number
  // below it.
  switch (status) {
    case PictureStatus::ok:
      return "ok";
    case PictureStatus::dataEnded:
      return "dataEnded";
    case PictureStatus::badCode:
      return "badCode";
    case PictureStatus::notGif:
      return "notGif";
    case PictureStatus::tooManyColours:
      return "tooManyColours";
    case PictureStatus::badBlock:
      return "badBlock";
    case PictureStatus::badMode:
      return "badMode";
    case PictureStatus::badPalette:
      return "badPalette";
  }
  // The named statuses have returned by now, so 102 gives "fileError" and 11 gives "deviceError";
  // an unnamed negative value would also give "deviceError".
  return statusNumber(status) >= kFileErrorBase ? "fileError" : "deviceError";
}

}  // namespace pathsong

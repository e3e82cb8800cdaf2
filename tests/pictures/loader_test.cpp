// loader_test.cpp -- loadPicture's argument checks, clip rectangle, file errors and status.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include "picture_fixture.h"

namespace pathsong::testing {
namespace {

// The tests of this file that need no table of cases.
class LoaderTest : public PictureTest {};

// A well-formed 16 x 4 picture for the tests where the file itself must not be the cause of a
// failure. Its pixels are 0 to 15, so the 16 palette entries cover them.
std::vector<std::uint8_t> smallPicture() {
  return gif_writer::encode(16, 4, diagonalImage(16, 4), rampPalette(16));
}

// The mode and palette method are kept as raw 16-bit numbers so that a case can hold values such
// as 3 or 0xFFFF, which the test then casts to the enums. A status of ok marks a case that must
// load.
struct ArgumentCase {
  const char* name;
  std::uint16_t displayMode;
  std::uint16_t paletteMethod;
  PictureStatus status;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const ArgumentCase& c, std::ostream* out) {
  *out << c.name;
}

class LoaderArgumentTest : public PictureTest,
                           public ::testing::WithParamInterface<ArgumentCase> {};

// Refused arguments are found before the file is touched: a missing file still gives the
// argument's status, and nothing is drawn or coloured.
TEST_P(LoaderArgumentTest, CheckedBeforeTheFile) {
  const ArgumentCase& c = GetParam();
  // The expected status also picks the file. With the missing file, a loader that opened it first
  // would report a file error instead of the argument's status.
  const bool refused = c.status != PictureStatus::ok;
  // The display's memory starts empty, and the two 256-colour modes write there, so it needs a
  // size before their ok cases can load.
  display.memory.assign(320 * 200, kUntouched);
  PictureRequest request = gameRequest(
      *workArea, refused ? directory + "/missing.gif" : writeFile(smallPicture()), colourCount);
  request.displayMode = static_cast<DisplayMode>(c.displayMode);
  request.paletteMethod = static_cast<PaletteMethod>(c.paletteMethod);
  // Mode 0 packs eight pixels into a byte of each plane, so a line of 640 pixels takes 80 bytes.
  request.bytesPerLine = c.displayMode == 0 ? 80 : 320;
  EXPECT_EQ(loader.loadPicture(request, display.view()), refused ? kLoadFailed : kLoadSucceeded);
  EXPECT_EQ(loader.lastStatus(), c.status);
  if (refused) {
    EXPECT_EQ(display.colours[1], kUntouchedColour);
    EXPECT_EQ(colourCount, kCountNotWritten);
  }
}

// The case with both mode 3 and palette method 2 fixes the order of the checks: the mode is judged
// first. Palette method 0 is accepted with mode 0 and refused with modes 1 and 2, while method 1
// goes with all three.
const ArgumentCase kArgumentCases[] = {
    {"mode3", 3, 1, PictureStatus::badMode},
    {"mode3BeforePalette2", 3, 2, PictureStatus::badMode},
    {"modeFFFF", 0xFFFF, 1, PictureStatus::badMode},
    {"palette2", 0, 2, PictureStatus::badPalette},
    {"paletteRegistersWithLinear256", 1, 0, PictureStatus::badPalette},
    {"paletteRegistersWithPlanar256", 2, 0, PictureStatus::badPalette},
    {"paletteRegistersWithPlanar16", 0, 0, PictureStatus::ok},
    {"colourRegistersWithLinear256", 1, 1, PictureStatus::ok},
    {"colourRegistersWithPlanar256", 2, 1, PictureStatus::ok},
};

// The last argument turns each case's name into the end of the test's name, so names must be
// unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Arguments, LoaderArgumentTest, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two opposite corners in screen coordinates, both inclusive and in either order.
struct OffScreenCase {
  const char* name;
  std::int16_t x1, y1, x2, y2;
};

void PrintTo(const OffScreenCase& c, std::ostream* out) {
  *out << c.name;
}

class LoaderOffScreenTest : public PictureTest,
                            public ::testing::WithParamInterface<OffScreenCase> {};

TEST_P(LoaderOffScreenTest, SucceedsWithoutOpeningTheFile) {
  const OffScreenCase& c = GetParam();
  // The missing file is the probe: a loader that tried to open it would fail, so success shows
  // that the empty rectangle was noticed first.
  PictureRequest request = gameRequest(*workArea, directory + "/missing.gif", colourCount);
  request.clipX1 = c.x1;
  request.clipY1 = c.y1;
  request.clipX2 = c.x2;
  request.clipY2 = c.y2;
  EXPECT_EQ(loader.loadPicture(request, display.view()), kLoadSucceeded);
  EXPECT_EQ(loader.pictureLastError(), 0);
  EXPECT_EQ(colourCount, kCountNotWritten);
}

// The edges sit one pixel off the screen where it matters: column 640 follows the last column 639,
// and -1 comes just before column 0. The swapped case reaches 640 through its second corner, so
// the corners have to be sorted before the test against the screen.
const OffScreenCase kOffScreenCases[] = {
    {"rightOfScreen", 700, 0, 800, 479}, {"rightOfScreenSwapped", 800, 479, 640, 0},
    {"leftOfScreen", -100, 0, -1, 479},  {"aboveScreen", 0, -5, 639, -1},
    {"belowScreen", 0, 480, 639, 600},
};

INSTANTIATE_TEST_SUITE_P(Rectangles, LoaderOffScreenTest, ::testing::ValuesIn(kOffScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FileErrorCase {
  const char* name;
  // Starts with a slash because it is appended directly to the directory's name.
  const char* path;  // inside the test's directory, which also holds "file.gif" and "dir"
  std::int16_t status;
};

void PrintTo(const FileErrorCase& c, std::ostream* out) {
  *out << c.name;
}

#ifndef __EMSCRIPTEN__
// A Unix socket's name in the file system, left there when the socket is closed.
void bindSocket(const std::string& path) {
  // Zeroed because the copy below adds no terminator; the zero after the path ends it.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, which leaves room for that terminating zero.
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  path.copy(address.sun_path, path.size());
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  ::close(socket);
}
#endif

class LoaderFileErrorTest : public PictureTest,
                            public ::testing::WithParamInterface<FileErrorCase> {};

// A file that cannot be read (or is no regular file) gives -1 and 100 + the DOS error number;
// nothing is drawn and no descriptor stays open.
TEST_P(LoaderFileErrorTest, GivesItsStatusAndLeavesNoFileOpen) {
  const FileErrorCase& c = GetParam();
  writeFile(smallPicture(), "file.gif");
  ::mkdir((directory + "/dir").c_str(), 0700);
  ::mkfifo((directory + "/fifo").c_str(), 0600);
  // The link names itself, so following it can never reach a file and the system gives up with an
  // error.
  ASSERT_EQ(::symlink("loop", (directory + "/loop").c_str()), 0);
#ifndef __EMSCRIPTEN__
  bindSocket(directory + "/socket");
#endif
  // Counted after the setup, so that a difference at the end can come from the load alone.
  const int descriptors = openDescriptors();
  PictureRequest request = gameRequest(*workArea, directory + c.path, colourCount);
  EXPECT_EQ(loader.loadPicture(request, display.view()), kLoadFailed);
  EXPECT_EQ(loader.pictureLastError(), c.status);
  EXPECT_EQ(display.changedPixels(), 0);
  EXPECT_EQ(openDescriptors(), descriptors);
}

// A missing file and a missing directory both make open fail with ENOENT, yet they expect 102 and
// 103, so the error number alone cannot decide between them. "/file.gif/x.gif" uses the regular
// file written by the test as if it were a directory.
const FileErrorCase kFileErrorCases[] = {
    {"missingFile", "/missing.gif", 102},
    {"missingDirectory", "/nowhere/file.gif", 103},
    {"fileAsDirectory", "/file.gif/x.gif", 103},
    {"directoryAsFile", "/dir", 105},
#ifndef __EMSCRIPTEN__                 // Emscripten's file system makes no FIFO
    {"fifoAsFile", "/fifo", 105},      // refused at once, without waiting for a writer
    {"socketAsFile", "/socket", 105},  // which cannot be opened at all: refused the same
#endif
    {"symbolicLinkLoop", "/loop", 103},
};

INSTANTIATE_TEST_SUITE_P(Files, LoaderFileErrorTest, ::testing::ValuesIn(kFileErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, FileErrorStatusLinuxErrorsBecomeDosNumbersOrDeviceCodes) {
  struct Case {
    int error;
    FileOperation operation;
    std::int16_t status;
  };
  // The operation matters as well as the error: EIO gives 11 for a read and 12 for a close.
  const Case cases[] = {
      {ENOENT, FileOperation::open, 102}, {ENOTDIR, FileOperation::open, 103},
      {EMFILE, FileOperation::open, 104}, {EACCES, FileOperation::open, 105},
      {EPERM, FileOperation::open, 105},  {EBADF, FileOperation::close, 106},
      {EIO, FileOperation::read, 11},     {EIO, FileOperation::close, 12},
      {ENXIO, FileOperation::open, 2},    {EOVERFLOW, FileOperation::read, 131},
  };
  for (const Case& c : cases) {
    // The error number is added to the message because all cases share this one line.
    EXPECT_EQ(statusNumber(fileErrorStatus(c.error, c.operation)), c.status) << c.error;
  }
}

TEST_F(LoaderTest, LastErrorFollowsEachLoad) {
  const auto good = smallPicture();
  ASSERT_EQ(load(good), kLoadSucceeded);
  EXPECT_EQ(loader.pictureLastError(), 0);
  // Three bytes are too short for the six-byte signature of a GIF file. This failure gives -1
  // rather than a number above 100, and the good load after it must set the status back to 0.
  ASSERT_EQ(load({'G', 'I', 'F'}), kLoadFailed);
  EXPECT_EQ(loader.pictureLastError(), -1);
  ASSERT_EQ(load(good), kLoadSucceeded);
  EXPECT_EQ(loader.pictureLastError(), 0);
  EXPECT_EQ(PictureLoader::pictureWorkAreaSize(), 1972);
}

TEST_F(LoaderTest, WorkAreaIsClearedForEachLoad) {
  // A load leaves its table behind; the next one must not see it.
  workArea->nextCode = 777;
  // The picture has 64 pixels and can make at most 63 table entries, far from entry 4095. A zero
  // there after the load must therefore come from clearing.
  workArea->codeTable.fill(0xFFFFFFFF);
  ASSERT_EQ(load(smallPicture()), kLoadSucceeded);
  EXPECT_EQ(workArea->codeTable[4095], 0);
}

}  // namespace
}  // namespace pathsong::testing

// header_test.cpp -- the header's checks in their order, extensions, descriptors and colours.
#include <functional>

#include "picture_fixture.h"

namespace pathsong::testing {
namespace {

// The tests of this file that need no table of cases.
class HeaderTest : public PictureTest {};

// The default size, 16 by 4, gives 64 pixels; the cases that bound left plus width subtract this
// width to land exactly on the sum they test.
constexpr int kWidth = 16;
constexpr int kHeight = 4;

// The valid file the cases start from: each alters an option, the palette or the width, so that a
// failure can be traced to that one change.
std::vector<std::uint8_t> picture(const gif_writer::EncodeOptions& options = {},
                                  int paletteEntries = 16, int width = kWidth) {
  return gif_writer::encode(width, kHeight, diagonalImage(width, kHeight),
                            rampPalette(paletteEntries), options);
}

// The length counts from the start of the file. The signature takes 6 bytes and the screen
// descriptor 7, so 2 ends in the first, 9 in the second, and 13 + 20 leaves 20 of the 48 bytes of
// a 16-colour table.
std::vector<std::uint8_t> truncated(std::size_t length) {
  gif_writer::EncodeOptions options;
  options.truncateTo = length;
  return picture(options);
}

struct HeaderCase {
  const char* name;
  // Called in the test body, so each file is built when its case runs and not while the static
  // table is set up.
  std::function<std::vector<std::uint8_t>()> file;
  PictureStatus status;
  std::int16_t colourCount;  // kCountNotWritten when it must stay unwritten
  bool coloursLoaded;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HeaderCase; a failing case then prints its name.
void PrintTo(const HeaderCase& c, std::ostream* out) {
  *out << c.name;
}

class HeaderCaseTest : public PictureTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderCaseTest, StatusColourCountAndColours) {
  const HeaderCase& c = GetParam();
  const std::int16_t result = load(c.file());
  EXPECT_EQ(status(), c.status);
  EXPECT_EQ(result, c.status == PictureStatus::ok ? kLoadSucceeded : kLoadFailed);
  EXPECT_EQ(colourCount, c.colourCount);
  // Entry 1 stands for the whole table: a value other than the fixture's marker means the colours
  // were set.
  EXPECT_EQ(display.colours[1] != kUntouchedColour, c.coloursLoaded);
  // A load that fails after setting the colours may already have drawn some rows, so only failures
  // before that point must leave the screen unchanged.
  if (c.status != PictureStatus::ok && !c.coloursLoaded) {
    EXPECT_EQ(display.changedPixels(), 0);
  }
}

std::vector<std::uint8_t> withSignature(const char* signature) {
  gif_writer::EncodeOptions options;
  options.signature = signature;
  return picture(options);
}

// The size field still counts without a table: it stands for 2^(field+1) colours, so 4 means 32
// and is refused, while 0 means 2.
gif_writer::EncodeOptions noGlobalTable(int sizeField) {
  gif_writer::EncodeOptions options;
  options.globalTable = gif_writer::GlobalTable::absent;
  options.sizeField = sizeField;
  return options;
}

// Image data that stops at a size byte 0 without an end code; the bytes after it hold an
// end code that must not be taken.
std::vector<std::uint8_t> dataEndedBySizeZero() {
  // Only one row, 16 of the 64 pixels, is encoded, so the picture is still incomplete when the
  // data stops.
  gif_writer::EncodeOptions options;
  options.endCode = gif_writer::EndCode::no;
  options.bytesAfterImage = {0x01, 0xFF, 0x00, 0x3B};
  return gif_writer::encode(kWidth, kHeight, diagonalImage(kWidth, 1), rampPalette(16), options);
}

// The expected values also fix the order of the loader's steps. The count is written once the
// screen descriptor passes, before the table is read; the registers are set only after the image
// descriptor is accepted, but before the minimum code size is checked. Hence a cut table gives 16
// and no colours, and a bad code size gives 16 with colours.
const HeaderCase kHeaderCases[] = {
    {"emptyFile", [] { return std::vector<std::uint8_t>{}; }, PictureStatus::dataEnded,
     kCountNotWritten, false},
    {"endsInsideSignature", [] { return truncated(2); }, PictureStatus::dataEnded, kCountNotWritten,
     false},
    {"wrongSignature", [] { return withSignature("GIX89a"); }, PictureStatus::notGif,
     kCountNotWritten, false},
    {"versionNotExamined", [] { return withSignature("GIF00z"); }, PictureStatus::ok, 16, true},
    {"endsInsideScreenDescriptor", [] { return truncated(9); }, PictureStatus::dataEnded,
     kCountNotWritten, false},
    {"endsInsideColourTable", [] { return truncated(13 + 20); }, PictureStatus::dataEnded, 16,
     false},
    {"thirtyTwoColours", [] { return picture({}, 32); }, PictureStatus::tooManyColours,
     kCountNotWritten, false},
    {"thirtyTwoColoursWithoutTable", [] { return picture(noGlobalTable(4)); },
     PictureStatus::tooManyColours, kCountNotWritten, false},
    {"withoutTableSizeZero",
     [] {
       // A missing table is reported as a negative count: size field 0 means two colours, hence
       // -2, and no register is set although the load succeeds.
       gif_writer::EncodeOptions options = noGlobalTable(0);
       options.minCodeSize = 4;
       return picture(options);
     },
     PictureStatus::ok, -2, false},
    {"extensionsSkipped",
     [] {
       // The 600 bytes need at least three sub-blocks, as one holds at most 255. They are all
       // 0x2C, the byte that starts an image, and the last label is 0x3B, the trailer's byte;
       // neither may be taken for a block of its own.
       gif_writer::EncodeOptions options;
       options.extensions = {{0xFE, std::vector<std::uint8_t>(600, 0x2C)},
                             {0xF9, {0x01, 0x00, 0x00, 0x05}},
                             {0x3B, {}}};
       return picture(options);
     },
     PictureStatus::ok, 16, true},
    {"trailerBeforeImage",
     [] {
       gif_writer::EncodeOptions options;
       options.bytesBeforeImage = {0x3B};
       return picture(options);
     },
     PictureStatus::badBlock, 16, false},
    {"localTable",
     [] {
       gif_writer::EncodeOptions options;
       options.localTableFlag = gif_writer::LocalTableFlag::set;
       return picture(options);
     },
     PictureStatus::badBlock, 16, false},
    {"leftPlusWidth1536",
     [] {
       // 1520 + 16 = 1536 is the largest sum accepted; the next case is one more and fails.
       gif_writer::EncodeOptions options;
       options.left = 1536 - kWidth;
       return picture(options);
     },
     PictureStatus::ok, 16, true},
    {"leftPlusWidth1537",
     [] {
       gif_writer::EncodeOptions options;
       options.left = 1537 - kWidth;
       return picture(options);
     },
     PictureStatus::badBlock, 16, false},
    {"leftAndWidthWouldWrap16Bits",
     [] {
       // 0xFFF0 + 0x20 is 65552, which cut to 16 bits would be 16 and pass the limit, so the sum
       // must be formed in a wider type.
       gif_writer::EncodeOptions options;
       options.left = 0xFFF0;
       return picture(options, 16, 0x20);
     },
     PictureStatus::badBlock, 16, false},
    {"widthZero", [] { return picture({}, 16, 0); }, PictureStatus::badBlock, 16, false},
    {"minimumCodeSize12",
     [] {
       // Codes start one bit wider than the minimum size, so 12 would need 13 bits, beyond GIF's
       // limit of 12.
       gif_writer::EncodeOptions options;
       options.minCodeSize = 12;
       options.imageData = std::vector<std::uint8_t>{0x00, 0x10};
       return picture(options);
     },
     PictureStatus::badBlock, 16, true},
    {"endsInsideImageData",
     [] {
       // Measured back from the end, so that the cut does not depend on how long the compressed
       // data is.
       const std::size_t whole = picture().size();
       return truncated(whole - 6);
     },
     PictureStatus::dataEnded, 16, true},
    {"sizeByteZeroEndsData", dataEndedBySizeZero, PictureStatus::dataEnded, 16, true},
};

// The names become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, HeaderCaseTest, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderTest, ColourRegistersTakeTheTopSixBits) {
  std::vector<gif_writer::Rgb> palette = rampPalette(16);
  // Dropping the low two bits turns 255 into 63 and 128 into 32.
  palette[1] = {255, 128, 0};
  ASSERT_EQ(load(gif_writer::encode(kWidth, kHeight, diagonalImage(kWidth, kHeight), palette)), 0);
  EXPECT_EQ(display.colours[1], (ColourRegister{63, 32, 0}));
  EXPECT_EQ(display.colours[15], (ColourRegister{60, 3, 30}));
  EXPECT_EQ(display.colours[16], kUntouchedColour);
}

TEST_F(HeaderTest, SmallTableSetsOnlyItsRegisters) {
  ASSERT_EQ(
      load(gif_writer::encode(kWidth, kHeight, diagonalImage(kWidth, kHeight, 4), rampPalette(4))),
      0);
  EXPECT_EQ(colourCount, 4);
  EXPECT_EQ(display.colours[3], (ColourRegister{12, 51, 6}));
  EXPECT_EQ(display.colours[4], kUntouchedColour);
}

TEST_F(HeaderTest, KeepPaletteUsesOnlyItsLowByte) {
  const auto file = picture();
  // The keeping load runs first, while the register still holds its marker. 0x0100 is not zero,
  // but its low byte is, so the second load sets the colours.
  ASSERT_EQ(load(file, [](PictureRequest& r) { r.keepPalette = 0x0001; }), 0);
  EXPECT_EQ(display.colours[1], kUntouchedColour);
  ASSERT_EQ(load(file, [](PictureRequest& r) { r.keepPalette = 0x0100; }), 0);
  EXPECT_NE(display.colours[1], kUntouchedColour);
}

TEST_F(HeaderTest, PaletteRegistersTakeTheTopTwoBitsOfEachComponent) {
  const std::vector<gif_writer::Rgb> palette = {{0x80, 0, 0},    {0x40, 0, 0},      {0, 0x80, 0},
                                                {0, 0x40, 0},    {0, 0, 0x80},      {0, 0, 0x40},
                                                {255, 255, 255}, {0x3F, 0x3F, 0x3F}};
  // Bit 7 of red, green and blue goes to 0x04, 0x02 and 0x01, bit 6 to 0x20, 0x10 and 0x08. White
  // sets all six; 0x3F has neither bit and gives 0.
  const std::array<std::uint8_t, 8> expected = {0x04, 0x20, 0x02, 0x10, 0x01, 0x08, 0x3F, 0x00};
  const auto file = gif_writer::encode(kWidth, kHeight, diagonalImage(kWidth, kHeight, 8), palette);
  ASSERT_EQ(
      load(file, [](PictureRequest& r) { r.paletteMethod = PaletteMethod::paletteRegisters; }), 0);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(display.paletteRegisters[i], expected[i]) << "entry " << i;
  }
  EXPECT_EQ(display.paletteRegisters[8], kUntouchedPaletteRegister);
  EXPECT_EQ(display.colours[0], kUntouchedColour);
}

TEST_F(HeaderTest, ColourTableOutGetsTheTableAsStoredAndNoMoreThanItHolds) {
  std::array<std::uint8_t, 8> out{};
  // The filler shows any write past the five bytes handed over.
  out.fill(0x55);
  const auto file = picture({}, 4);
  ASSERT_EQ(load(file, [&](PictureRequest& r) { r.colourTableOut = std::span(out).first(5); }), 0);
  // The 12-byte table is cut inside its second entry, and the bytes keep all eight bits: 255 stays
  // 255, not 63.
  const std::array<std::uint8_t, 8> expected = {0, 255, 0, 16, 239, 0x55, 0x55, 0x55};
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace pathsong::testing

// assets_test.cpp -- the committed pictures are the generator's output, and fit the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures.h"
#include "pictures/data_file_check.h"
#include "screens.h"
#include "support/screen_text.h"

namespace pathsong {
namespace {

namespace fs = std::filesystem;
using testing::cellCharacter;
using testing::cellFilledWith;

const fs::path kAssets = PATHSONG_ASSETS_DIR;

std::vector<char> bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Pixels drawn(std::string_view fileName) {
  const auto& all = art::pictures();
  const auto picture = std::find_if(all.begin(), all.end(),
                                    [&](const art::Picture& p) { return p.fileName == fileName; });
  Pixels pixels{};
  if (picture != all.end()) {
    const std::optional<art::Canvas> canvas = art::render(*picture);
    if (canvas) {
      std::copy(canvas->pixels().begin(), canvas->pixels().end(), pixels.begin());
    }
  }
  return pixels;
}

TEST(Assets, RegeneratedPicturesEqualTheCommittedOnesByteForByte) {
  std::string pattern = (fs::temp_directory_path() / "pathsong-art-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  ASSERT_TRUE(art::writePictures(folder));
  for (const art::Picture& picture : art::pictures()) {
    SCOPED_TRACE(picture.fileName);
    const std::vector<char> fresh = bytesOf(folder / picture.fileName);
    EXPECT_FALSE(fresh.empty());
    EXPECT_TRUE(fresh == bytesOf(kAssets / picture.fileName))
        << "assets/ is out of date: build the target `pictures`";
  }
  fs::remove_all(folder);
}

TEST(Assets, TheCheckedLengthsAreTheCommittedFilesSizes) {
  for (const CheckedFile& file : kCheckedFiles) {
    EXPECT_EQ(fs::file_size(kAssets / file.name), file.length) << file.name;
  }
}

TEST(Assets, EveryPictureIsCompleteAndAGifOfOneGlobalTable) {
  for (const art::Picture& picture : art::pictures()) {
    SCOPED_TRACE(picture.fileName);
    ASSERT_TRUE(art::render(picture).has_value());
    const std::vector<char> file = bytesOf(kAssets / picture.fileName);
    ASSERT_GT(file.size(), 13u + 48u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
    const auto flags = static_cast<unsigned char>(file[10]);
    EXPECT_EQ(flags & 0x87, 0x83);  // a global table of 2^(3+1) = 16 entries
    // Index 0 black and index 15 bright white, as the text grid needs them.
    EXPECT_EQ(std::string(file.begin() + 13, file.begin() + 16), std::string(3, '\0'));
    EXPECT_EQ(std::string(file.begin() + 13 + 45, file.begin() + 13 + 48), std::string(3, '\xFF'));
  }
}

// The labels the game completes by printing, and the cells it prints into, which must be
// plain black so the printed text sits cleanly.
TEST(Assets, LabelsEndWhereTheGamePrintsAndThoseCellsArePlain) {
  struct Label {
    std::string_view picture;
    int row;
    int lastColumn;  // the label's last character
    std::string_view text;
    int plainFrom;  // the cells the game prints into
    int plainTo;
  };
  const Label labels[] = {
      {"playfld.pic", 27, 10, "Score:", 11, 16},
      {"playfld.pic", 27, 74, "Goal length:", 75, 77},
      {"gameover.pic", 26, 35, "Your score:", 36, 41},
      {"gameover.pic", 26, 57, "Level:", 58, 60},
      {"level.pic", 9, 37, "Chosen level: ", 38, 38},
  };
  for (const Label& l : labels) {
    SCOPED_TRACE(std::string(l.picture) + " " + std::string(l.text));
    const Pixels pixels = drawn(l.picture);
    const int first = l.lastColumn - static_cast<int>(l.text.size()) + 1;
    for (int i = 0; i < static_cast<int>(l.text.size()); ++i) {
      EXPECT_EQ(cellCharacter(pixels, l.row, first + i), l.text[static_cast<std::size_t>(i)]);
    }
    for (int column = l.plainFrom; column <= l.plainTo; ++column) {
      EXPECT_TRUE(cellFilledWith(pixels, l.row, column, 0)) << "column " << column;
    }
  }
}

TEST(Assets, PromptAndBannerRowsArePlain) {
  struct Plain {
    std::string_view picture;
    int row;
    int from;
    int to;
  };
  const Plain rows[] = {
      {"titled.pic", 29, 25, 56}, {"titled.pic", 30, 20, 65},   {"reg.pic", 30, 20, 65},
      {"win.pic", 30, 20, 65},    {"gameover.pic", 30, 20, 65}, {"playfld.pic", 30, 20, 65},
  };
  for (const Plain& p : rows) {
    const Pixels pixels = drawn(p.picture);
    for (int column = p.from; column <= p.to; ++column) {
      EXPECT_TRUE(cellFilledWith(pixels, p.row, column, 0))
          << p.picture << " row " << p.row << " column " << column;
    }
  }
}

// The rectangles the game captures or draws on: each must hold its own art exactly, with
// its light top-left corner inside and something else just outside.
TEST(Assets, CapturedAndPaintedRectanglesHoldTheirArtExactly) {
  struct Corner {
    std::string_view picture;
    int x1, y1, x2, y2;
    std::uint8_t topLeft;
    std::uint8_t outside;       // the pixel diagonally beyond the top-left corner
    std::uint8_t outsideBelow;  // and beyond the bottom-right one
  };
  const Corner corners[] = {
      {"choosed.pic", 161, 115, 200, 164, art::white, art::night, art::night},  // the offered icons
      {"choosed.pic", 272, 108, 338, 173, art::white, art::night, art::night},
      {"choosed.pic", 417, 113, 482, 177, art::white, art::night, art::night},
      {"playfld.pic", 130, 140, 210, 210, art::white, art::black, art::black},  // the six pads
      {"playfld.pic", 280, 140, 350, 210, art::white, art::black, art::black},
      {"playfld.pic", 450, 140, 530, 210, art::white, art::black, art::black},
      {"playfld.pic", 130, 270, 210, 340, art::white, art::black, art::black},
      {"playfld.pic", 280, 270, 350, 340, art::white, art::black, art::black},
      {"playfld.pic", 450, 270, 530, 340, art::white, art::black, art::black},
  };
  for (const Corner& c : corners) {
    SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.x1) + "," +
                 std::to_string(c.y1));
    const Pixels pixels = drawn(c.picture);
    const auto at = [&](int x, int y) { return pixels[y * kScreenWidth + x]; };
    EXPECT_EQ(at(c.x1, c.y1), c.topLeft);
    EXPECT_EQ(at(c.x1 - 1, c.y1 - 1), c.outside);
    EXPECT_EQ(at(c.x2 + 1, c.y2 + 1), c.outsideBelow);
    EXPECT_NE(at(c.x2, c.y2), c.outsideBelow);
  }
}

// A flash draws the chosen icon at the pad's corner: the two large icons cover at least
// 66 x 65 pixels of it, the music note 40 x 50. So no pad colour may show outside the first,
// and the face beyond the note's corner holds only its colour and light waves, the digit
// wholly under the note.
TEST(Assets, EveryOfferedIconCoversThePadsFaceAndDigit) {
  constexpr int kLargeIconWidth = 66;
  constexpr int kLargeIconHeight = 65;
  constexpr int kNoteWidth = 40;
  constexpr int kNoteHeight = 50;
  constexpr int kFaceBevel = 2;
  struct PadRect {
    int x1, y1, x2, y2;
  };
  const PadRect pads[] = {{130, 140, 210, 210}, {280, 140, 350, 210}, {450, 140, 530, 210},
                          {130, 270, 210, 340}, {280, 270, 350, 340}, {450, 270, 530, 340}};
  const Pixels pixels = drawn("playfld.pic");
  const auto at = [&](int x, int y) { return pixels[y * kScreenWidth + x]; };
  for (std::size_t i = 0; i < std::size(pads); ++i) {
    const PadRect& p = pads[i];
    const std::uint8_t colour = art::kPadColours[i];
    SCOPED_TRACE("pad " + std::to_string(i + 1));
    int faceBeyondNote = 0;
    for (int y = p.y1; y <= p.y2; ++y) {
      for (int x = p.x1; x <= p.x2; ++x) {
        const int dx = x - p.x1;
        const int dy = y - p.y1;
        const bool underLarge = dx < kLargeIconWidth && dy < kLargeIconHeight;
        const bool underNote = dx < kNoteWidth && dy < kNoteHeight;
        if (!underLarge) {
          EXPECT_NE(at(x, y), colour) << "pad colour beyond the large icons at " << x << "," << y;
        } else if (!underNote && dx >= kFaceBevel && dy >= kFaceBevel &&
                   dx < kLargeIconWidth - kFaceBevel && dy < kLargeIconHeight - kFaceBevel) {
          // The pad's colour and its light sound waves; no part of the digit.
          const std::uint8_t seen = at(x, y);
          EXPECT_TRUE(seen == colour || seen == art::cream)
              << "not plain face beyond the note at " << x << "," << y;
          faceBeyondNote += seen == colour ? 1 : 0;
        }
      }
    }
    EXPECT_GT(faceBeyondNote, 0);
  }
}

// Only the strips of the level buttons take a click: they and nothing else of the column
// are drawn in the levels' bright colours, from edge to edge.
TEST(Assets, TheLevelButtonsAreDrawnAsTheirClickStrips) {
  struct Strip {
    int above, below;  // exclusive bounds of y, as the game tests them
    std::uint8_t colour;
  };
  constexpr int kLeft = 200;  // exclusive bounds of x
  constexpr int kRight = 410;
  const Strip strips[] = {{212, 219, art::green}, {241, 251, art::gold}, {270, 276, art::red}};
  const Pixels pixels = drawn("level.pic");
  const auto at = [&](int x, int y) { return pixels[y * kScreenWidth + x]; };
  for (const Strip& s : strips) {
    SCOPED_TRACE("strip from y " + std::to_string(s.above + 1));
    // The strip's inner rows are lit across the whole column; its first and last row carry
    // the light and dark edge.
    for (int y = s.above + 2; y < s.below - 1; ++y) {
      for (int x = kLeft + 1; x < kRight; ++x) {
        ASSERT_EQ(at(x, y), s.colour) << x << "," << y;
      }
    }
    for (int x = kLeft - 2; x <= kRight + 2; ++x) {
      EXPECT_NE(at(x, s.above), s.colour) << "lit above the strip at x " << x;
      EXPECT_NE(at(x, s.below), s.colour) << "lit below the strip at x " << x;
    }
    EXPECT_NE(at(kLeft, s.above + 2), s.colour);
    EXPECT_NE(at(kRight, s.above + 2), s.colour);
  }
}

TEST(Assets, ThePointerIsAnArrowWithItsTipAtTheTopLeftOnAnOpaqueBox) {
  const Pixels pixels = drawn("choosed.pic");
  const auto at = [&](int x, int y) { return pixels[y * kScreenWidth + x]; };
  EXPECT_EQ(at(161, 37), art::white);
  EXPECT_EQ(at(162, 37), art::black);  // the tip is a single pixel
  EXPECT_EQ(at(178, 37), art::black);  // the box's far corners are the opaque background
  EXPECT_EQ(at(178, 55), art::black);
  EXPECT_EQ(at(161, 55), art::black);
}

}  // namespace
}  // namespace pathsong

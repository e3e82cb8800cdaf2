// inspector_test.cpp -- picture-inspect's report, PGM and PNG against giflib's decoding.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "corpus.h"

namespace pathsong::testing {
namespace {

// Runs the picture-inspect program as a child process and checks its exit status, its report and
// the files it writes. The whole-screen test encodes a picture, has the program export it as PGM
// and PNG, and compares both with giflib's indices, the PNG by way of the palette. The failure
// test checks only the report. Files live in a folder that the fixture makes and removes around
// each test.
std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The command goes through the shell unquoted, so paths must not hold spaces. Only standard output
// is collected. A non-zero exit fails the test but the text is still returned.
std::string runInspector(const std::string& arguments) {
  std::string output;
  FILE* pipe = ::popen((std::string(PICTURE_INSPECT) + " " + arguments).c_str(), "r");
  if (pipe == nullptr) {
    return output;
  }
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    output += buffer;
  }
  EXPECT_EQ(::pclose(pipe), 0);
  return output;
}

class InspectorTest : public ::testing::Test {
 protected:
  // The process number keeps test processes running side by side out of each other's folder.
  std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("inspect-" + std::to_string(::getpid()));
  InspectorTest() { std::filesystem::create_directories(directory); }
  ~InspectorTest() override { std::filesystem::remove_all(directory); }
};

TEST_F(InspectorTest, WholeScreenPictureShowsAsGiflibDecodesIt) {
  std::vector<gif_writer::Rgb> palette;
  for (int i = 0; i < 16; ++i) {
    // The channels step by 17, 9 and 5, all above 4, so the sixteen colours still differ in each
    // channel after the division by 4 below.
    palette.push_back({static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i * 9),
                       static_cast<std::uint8_t>(i * 5)});
  }
  gif_writer::EncodeOptions options;
  options.interlace = gif_writer::Interlace::yes;
  const auto bytes =
      gif_writer::encode(640, 480, makeArt(Art::dithered, 640, 480, 16, 4), palette, options);
  const auto gifPath = directory / "picture.gif";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program opens it.
  std::ofstream(gifPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  const std::string report =
      runInspector(gifPath.string() + " --png " + (directory / "p.png").string() + " --indices " +
                   (directory / "p.pgm").string());
  EXPECT_EQ(report, "status 0 ok\ncolours 16\n");

  const std::vector<std::uint8_t> expected = giflibPixels(bytes);
  ASSERT_EQ(expected.size(), 640u * 480u);
  const std::vector<std::uint8_t> pgm = readAll(directory / "p.pgm");
  const std::string header = "P5\n640 480\n15\n";
  // A fatal check, since the comparisons below read the whole length without testing for the end.
  ASSERT_EQ(pgm.size(), header.size() + expected.size());
  EXPECT_TRUE(std::equal(header.begin(), header.end(), pgm.begin()));
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                         pgm.begin() + static_cast<std::ptrdiff_t>(header.size())));

  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* rgb = stbi_load((directory / "p.png").c_str(), &width, &height, &channels, 3);
  ASSERT_NE(rgb, nullptr) << stbi_failure_reason();
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 480);
  // Counts channels, not pixels: one wrong pixel can add up to 3.
  int wrong = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const gif_writer::Rgb colour = palette[expected[i]];
    // The expected value drops to 6 bits and is scaled back to 8, in integers from left to right:
    // red 136 gives 34, then 8670 / 63 = 137.
    wrong += rgb[3 * i] != colour.red / 4 * 255 / 63 ? 1 : 0;
    wrong += rgb[3 * i + 1] != colour.green / 4 * 255 / 63 ? 1 : 0;
    wrong += rgb[3 * i + 2] != colour.blue / 4 * 255 / 63 ? 1 : 0;
  }
  stbi_image_free(rgb);
  EXPECT_EQ(wrong, 0);
}

// A refused or missing file is still a normal run: runInspector expects exit status 0, and the
// failure shows only in the report.
TEST_F(InspectorTest, ReportsFailuresAndAMissingCount) {
  const auto notGif = directory / "not.gif";
  std::ofstream(notGif) << "PNG, not a picture of ours";
  EXPECT_EQ(runInspector(notGif.string()), "status -3 notGif\ncolours none\n");
  EXPECT_EQ(runInspector((directory / "missing.gif").string()),
            "status 102 fileError\ncolours none\n");
}

}  // namespace
}  // namespace pathsong::testing

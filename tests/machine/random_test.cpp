// random_test.cpp -- nextRandom stays in [0, 1), spreads evenly, and follows its seed.
#include <gtest/gtest.h>

#include <array>

#include "machine/platform.h"

namespace pathsong {
namespace {

// Draws from seeded generators and checks the range, the spread over six equal bins and the
// dependence on the seed.
TEST(Random, ValuesLieInTheUnitIntervalAndSpreadEvenly) {
  Random random;
  random.seedRandom(43199.95);
  constexpr int kDraws = 600000;
  std::array<int, 6> pads{};
  for (int i = 0; i < kDraws; ++i) {
    const double r = random.nextRandom();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    // Truncation gives bins 0 to 5, so 0.5 falls in bin 3; a draw of 1.0 would index past the
    // array, which the check above prevents.
    ++pads[static_cast<int>(r * 6)];
  }
  for (const int n : pads) {
    EXPECT_NEAR(n, kDraws / 6, kDraws / 6 / 50);  // within 2 %
  }
}

TEST(Random, TheSeedDecidesTheSequence) {
  Random a;
  Random b;
  Random c;
  a.seedRandom(1000.05);
  b.seedRandom(1000.05);
  c.seedRandom(1000.11);
  int same = 0;
  int differentFromC = 0;
  for (int i = 0; i < 100; ++i) {
    const double x = a.nextRandom();
    same += x == b.nextRandom() ? 1 : 0;
    differentFromC += x != c.nextRandom() ? 1 : 0;
  }
  EXPECT_EQ(same, 100);
  // One chance match between the two sequences is tolerated.
  EXPECT_GE(differentFromC, 99);
}

}  // namespace
}  // namespace pathsong

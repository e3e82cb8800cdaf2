// key_ring_test.cpp -- the 15-key buffer: keys leave in the order they came, a full one drops.
#include "machine/key_ring.h"

#include <gtest/gtest.h>

#include <string>

namespace pathsong {
namespace {

TEST(KeyRingTest, KeysLeaveInOrderAcrossTheRingsEnd) {
  KeyRing ring;
  // Ten in, seven out, twelve more in: the ring's end is passed while it holds keys.
  for (int i = 0; i < 10; ++i) {
    ring.push(std::to_string(i));
  }
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(ring.pop(), std::to_string(i));
  }
  for (int i = 10; i < 22; ++i) {
    ring.push(std::to_string(i));
  }
  EXPECT_EQ(ring.size(), 15u);
  for (int i = 7; i < 22; ++i) {
    EXPECT_EQ(ring.pop(), std::to_string(i));
  }
  EXPECT_TRUE(ring.empty());
  EXPECT_EQ(ring.pop(), "");
}

TEST(KeyRingTest, AFullRingDropsTheNewestKeys) {
  KeyRing ring;
  for (int i = 0; i < 20; ++i) {
    ring.push(std::to_string(i));
  }
  EXPECT_EQ(ring.size(), 15u);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(ring.pop(), std::to_string(i));
  }
  EXPECT_EQ(ring.pop(), "") << "keys 15 to 19 were dropped";
}

TEST(KeyRingTest, ClearEmptiesTheRingAndItFillsAgain) {
  KeyRing ring;
  for (int i = 0; i < 15; ++i) {
    ring.push("a");
  }
  ring.clear();
  EXPECT_TRUE(ring.empty());
  ring.push("b");
  EXPECT_EQ(ring.pop(), "b");
}

}  // namespace
}  // namespace pathsong

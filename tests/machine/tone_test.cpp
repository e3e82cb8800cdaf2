// tone_test.cpp -- playTone: lengths, range, and one tone waiting for the one before.
#include <gtest/gtest.h>

#include <cmath>

#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::exitStatusOf;
using testing::ScriptedRun;

// Starts tones on the scripted host and checks the length, start and sounded time it records.
// playTone returns at once when nothing sounds; while a tone is sounding, the next call waits
// until it ends, but a duration of 0 cuts it off instead. Values outside 37 to 32767 hertz or 0 to
// 65535 units are fatal and start no tone.
TEST(Tones, LengthIsNPeriodsOfTheToneTimer) {
  const struct {
    int duration;
    int periods;
  } cases[] = {{1, 33}, {3, 99}, {10, 330}, {65535, 2162655}};
  for (const auto& c : cases) {
    ScriptedRun r;
    r.platform().playTone(500, c.duration);
    ASSERT_EQ(r.host.tones().size(), 1U);
    // Each unit of duration is 33 timer periods, so 3 gives 99 and 65535 gives 2162655.
    EXPECT_DOUBLE_EQ(r.host.tones()[0].seconds, c.periods / kToneTimerHertz) << c.duration;
    EXPECT_EQ(r.host.tones()[0].hertz, 500);
  }
  EXPECT_NEAR(99 / kToneTimerHertz, 0.170, 0.001);
}

TEST(Tones, ReturnsAtOnceAndASecondToneWaitsForTheFirst) {
  ScriptedRun r;
  r.platform().playTone(1500, 3);
  EXPECT_EQ(r.host.monotonicNow(), 0);
  EXPECT_TRUE(r.platform().toneSounding());
  r.platform().playTone(50, 10);
  const auto& tones = r.host.tones();
  ASSERT_EQ(tones.size(), 2U);
  const Nanos firstEnds = std::llround(tones[0].seconds * kNanosPerSecond);
  EXPECT_EQ(tones[1].start, firstEnds);
  EXPECT_DOUBLE_EQ(tones[0].sounded, tones[0].seconds);
  EXPECT_EQ(tones[1].hertz, 50);
}

TEST(Tones, TheWaitForAToneIsNoCheckPoint) {
  ScriptedRun r;
  int runs = 0;
  r.platform().armClockEvent(1, [&] { ++runs; });
  r.platform().enableClockEvent();
  // 0.9 s here plus the wait of 0.57 s comes to about 1.47 s, beyond the event due at 1 s.
  r.host.advance(kNanosPerSecond * 9 / 10);
  r.platform().playTone(500, 10);
  r.platform().playTone(500, 10);  // waits about 0.57 s, past the event's due time
  EXPECT_GT(r.host.monotonicNow(), kNanosPerSecond);
  // Due but held back: the event runs at a checkPoint, which the wait does not perform.
  EXPECT_EQ(runs, 0);
  r.platform().checkPoint();
  EXPECT_EQ(runs, 1);
}

TEST(Tones, ZeroDurationSilences) {
  ScriptedRun r;
  r.platform().playTone(1000, 10);
  r.host.advance(kNanosPerSecond / 10);
  r.platform().playTone(1000, 0);
  EXPECT_FALSE(r.platform().toneSounding());
  ASSERT_EQ(r.host.tones().size(), 1U);
  // Of roughly 0.57 s requested, only the 0.1 s before the silencing call was heard.
  EXPECT_DOUBLE_EQ(r.host.tones()[0].sounded, 0.1);
}

TEST(Tones, OutOfRangeRequestsAreFatal) {
  const struct {
    int hertz;
    int duration;
    bool fatal;
  } cases[] = {{37, 3, false},  {32767, 3, false},  {36, 3, true},      {32768, 3, true},
               {500, -1, true}, {500, 65536, true}, {500, 65535, false}};
  for (const auto& c : cases) {
    ScriptedRun r;
    // Ends the key wait of the fatal report in the cases that are refused.
    r.host.setPlayer([](ScriptedHost& host) { host.pressKey(" "); });
    const auto status = exitStatusOf([&] { r.platform().playTone(c.hertz, c.duration); });
    EXPECT_EQ(status == ExitStatus::failure, c.fatal) << c.hertz << " Hz, " << c.duration;
    EXPECT_EQ(r.host.tones().size(), c.fatal ? 0U : 1U);
  }
}

}  // namespace
}  // namespace pathsong

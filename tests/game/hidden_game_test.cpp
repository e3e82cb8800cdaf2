// hidden_game_test.cpp -- whole games with the window out of sight at the awkward moments:
// shown again, the game goes on screen for screen as if it had never been hidden.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_runner.h"
#include "support/screen_text.h"

namespace pathsong::testing {
namespace {

constexpr Nanos kMs = 1'000'000;
constexpr Nanos kSecond = kNanosPerSecond;
constexpr double kBeepHertz = 50;
constexpr double kClockSeconds = 18 / 18.2065;

// One spell out of sight: it begins `after` the first pump at which `due` holds, and lasts
// `span`.
struct Spell {
  const char* name;
  std::function<bool(ScriptedHost&, const TestPlayer&)> due;
  Nanos after;
  Nanos span;
};

// The n-th tone (from 0) that `pick` takes, once it has sounded for `into`.
std::function<bool(ScriptedHost&, const TestPlayer&)> intoTone(
    int n, std::function<bool(const ToneRecord&)> pick, Nanos into) {
  return [=](ScriptedHost& h, const TestPlayer&) {
    int seen = 0;
    for (const ToneRecord& tone : h.tones()) {
      if (pick(tone) && seen++ == n) {
        return h.monotonicNow() >= tone.start + into;
      }
    }
    return false;
  };
}

bool isBeep(const ToneRecord& tone) {
  return tone.hertz == kBeepHertz;
}

// A spell that has begun: when, on the host's clock, it went out of sight and came back.
struct Hidden {
  Nanos from;
  Nanos to;
};

class HiddenGame : public GameRunTest {
 protected:
  // Plays `plans` and then Escape, hiding the window for each spell as it falls due.
  PlayedRun play(std::vector<GamePlan> plans, const std::vector<Spell>& spells,
                 std::vector<Hidden>& hidden) {
    plans.push_back(escapePlan());
    ScriptedHost* host = nullptr;
    std::size_t next = 0;
    const auto watch = [&](pathsong::Run&, const TestPlayer& player) {
      if (next < spells.size() && spells[next].due(*host, player)) {
        const Nanos from = host->monotonicNow() + spells[next].after;
        host->hideAt(from);
        host->showAt(from + spells[next].span);
        hidden.push_back({from, from + spells[next].span});
        ++next;
      }
    };
    const auto setUp = [&](ScriptedHost& h) {
      host = &h;
      h.keepFrameHashes();
    };
    PlayedRun played = playRun(references_, std::move(plans), watch, setUp);
    EXPECT_FALSE(played.gaveUp) << "the player found the game stuck";
    EXPECT_TRUE(played.ended);
    EXPECT_EQ(next, spells.size()) << "every spell fell due";
    return played;
  }
};

// The time out of sight before `at`.
Nanos hiddenBefore(const std::vector<Hidden>& hidden, Nanos at) {
  Nanos total = 0;
  for (const Hidden& h : hidden) {
    if (h.to <= at) {
      total += h.to - h.from;
    }
  }
  return total;
}

TEST_F(HiddenGame, HiddenAtEachAwkwardMomentTheGameGoesOnScreenForScreen) {
  // A game lost by a wrong pad (the error beep) and one lost by silence (the beep and the
  // four units before the time-out picture).
  const std::vector<GamePlan> plans{
      {.level = 1, .slip = Slip::wrongPad, .slipTurn = 1, .slipStep = 1},
      {.level = 1, .slip = Slip::silence, .slipTurn = 0}};
  const auto padTone = [](const ToneRecord& tone) { return !isBeep(tone); };
  const std::vector<Spell> spells{
      {"the start-up calibration",
       [](ScriptedHost& h, const TestPlayer&) {
         return rowText(h.frame(), 1) == "Setting Timing ...";
       },
       300 * kMs, 5 * kSecond},
      {"mid flash", intoTone(0, padTone, 60 * kMs), 0, 3 * kSecond},
      {"the error beep", intoTone(0, isBeep, 100 * kMs), 0, 2 * kSecond},
      {"the four units after a time-out", intoTone(1, isBeep, 1200 * kMs), 0, 4 * kSecond},
  };
  std::vector<Hidden> none;
  const PlayedRun plain = play(plans, {}, none);
  std::vector<Hidden> hidden;
  const PlayedRun away = play(plans, spells, hidden);
  ASSERT_EQ(hidden.size(), spells.size());

  EXPECT_EQ(away.frameHashes, plain.frameHashes) << "the same screens in the same order";
  ASSERT_EQ(away.games.size(), plain.games.size());
  for (std::size_t i = 0; i < plain.games.size(); ++i) {
    EXPECT_EQ(away.games[i].demos, plain.games[i].demos);
    EXPECT_EQ(away.games[i].end, plain.games[i].end);
  }
  // The same tones at the same moments of the time in sight; the two sounding when the
  // window went out of sight were cut there and not sounded again.
  ASSERT_EQ(away.tones.size(), plain.tones.size());
  int cut = 0;
  for (std::size_t i = 0; i < plain.tones.size(); ++i) {
    SCOPED_TRACE("tone " + std::to_string(i));
    const ToneRecord& was = plain.tones[i];
    const ToneRecord& is = away.tones[i];
    EXPECT_EQ(is.hertz, was.hertz);
    EXPECT_EQ(is.seconds, was.seconds);
    EXPECT_EQ(is.start - hiddenBefore(hidden, is.start), was.start);
    if (is.sounded < was.sounded) {
      ++cut;
    }
  }
  EXPECT_EQ(cut, 2) << "the flash and the error beep";
}

TEST_F(HiddenGame, APadChoiceHiddenAMinuteTimesOutFiveCountedSecondsLater) {
  const std::vector<GamePlan> plans{{.level = 1, .slip = Slip::silence, .slipTurn = 0}};
  // Out of sight the moment the pointer of the first pad choice appears.
  const std::vector<Spell> spells{{"the pad choice",
                                   [](ScriptedHost&, const TestPlayer& player) {
                                     return !player.games().empty() &&
                                            !player.games().back().askTimes.empty();
                                   },
                                   0, 60 * kSecond}};
  std::vector<Hidden> none;
  const PlayedRun plain = play(plans, {}, none);
  std::vector<Hidden> hidden;
  const PlayedRun away = play(plans, spells, hidden);
  ASSERT_EQ(hidden.size(), 1U);
  ASSERT_FALSE(away.games.empty());
  EXPECT_EQ(away.games[0].end, View::timeout);
  // The beep of the time-out comes four to five clock seconds after the window came back,
  // exactly a minute later than without hiding.
  const auto beepOf = [](const PlayedRun& run) {
    for (const ToneRecord& tone : run.tones) {
      if (isBeep(tone)) {
        return tone.start;
      }
    }
    return Nanos{0};
  };
  const double afterShown = static_cast<double>(beepOf(away) - hidden[0].to) / kSecond;
  EXPECT_GE(afterShown, 4 * kClockSeconds - 0.02);
  EXPECT_LE(afterShown, 5 * kClockSeconds + 0.01);
  EXPECT_EQ(beepOf(away) - beepOf(plain), 60 * kSecond);
  EXPECT_EQ(away.frameHashes, plain.frameHashes);
}

}  // namespace
}  // namespace pathsong::testing

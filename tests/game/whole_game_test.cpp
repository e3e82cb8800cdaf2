// whole_game_test.cpp -- whole games played by a watching player on the scripted backend.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string_view>

#include "game/intro.h"
#include "game/status_texts.h"
#include "game_runner.h"
#include "screen_watch/views.h"

namespace pathsong::testing {
namespace {

// What the player reads and hears, written out rather than taken from the game's constants,
// so that a wrong constant fails.
constexpr std::string_view kPromptText = "Press Any Key Or Left Mouse Button To Continue";
constexpr std::string_view kBannerText = "Pathsong  version 1.0";
constexpr int kBeepHertz = 50;

// Turns needed to win, indexed by level from 1; slot 0 is unused.
constexpr int kGoalOfLevel[] = {0, 4, 6, 8};
// The timing checks below count their waits in this unit, so 2.5 units are 1.25 s.
constexpr double kUnitSeconds = 0.5;

// The cast comes before the division so that fractions of a second survive.
double seconds(Nanos n) {
  return static_cast<double>(n) / kNanosPerSecond;
}

// Shared steps for the tests: play() runs the plans to a normal program exit, and the tests then
// examine the record kept for each game.
class WholeGame : public GameRunTest {
 protected:
  PlayedRun play(std::vector<GamePlan> plans,
                 const std::function<void(pathsong::Run&, const TestPlayer&)>& watch = {}) {
    // The extra plan ends the program after the last requested game, so the result holds one game
    // more than the caller planned. The tests count on that in their size checks.
    plans.push_back(escapePlan());
    PlayedRun played = playRun(references_, std::move(plans), watch);
    EXPECT_FALSE(played.gaveUp) << "the player found the game stuck";
    EXPECT_TRUE(played.ended);
    EXPECT_EQ(played.status, ExitStatus::success);
    return played;
  }

  // Tones of game `index`: from its title picture to the next one.
  static std::vector<ToneRecord> tonesOf(const PlayedRun& played, std::size_t index) {
    // The tone log is one list for the whole run, and each game keeps only its starting index. The
    // last game has no successor to mark its end, so it runs to the end of the log.
    const std::size_t end =
        index + 1 < played.games.size() ? played.games[index + 1].toneBegin : played.tones.size();
    return {played.tones.begin() + played.games[index].toneBegin, played.tones.begin() + end};
  }
};

// Turn k shows the first k pads of one sequence, and the player's flashes repeat them.
void expectGrowingPrefixes(const GameRecord& game, std::size_t turns) {
  ASSERT_EQ(game.demos.size(), turns);
  for (std::size_t k = 0; k < turns; ++k) {
    // Turn numbers are counted from 0 here, so index k must hold k + 1 pads.
    ASSERT_EQ(game.demos[k].size(), k + 1) << "turn " << k + 1;
    EXPECT_TRUE(std::equal(game.demos[k].begin(), game.demos[k].end(), game.demos.back().begin()))
        << "turn " << k + 1 << " shows a prefix of the last turn's sequence";
  }
}

// Turn k has k steps worth 5 points each, which gives the final scores: goal 4 means 1 + 2 + 3 + 4
// = 10 steps and 50 points, goal 6 means 21 steps and 105, goal 8 means 36 steps and 180.
TEST_F(WholeGame, FlawlessGamesAtEachLevelWinWithTheirScores) {
  struct Case {
    int level;
    Answer answer;
    int icon;
    int finalScore;
  };
  const Case cases[] = {
      {1, Answer::byKey, 1, 50}, {2, Answer::byClick, 2, 105}, {3, Answer::byKey, 3, 180}};
  std::vector<GamePlan> plans;
  for (const Case& c : cases) {
    plans.push_back({.icon = c.icon, .level = c.level, .answer = c.answer});
  }
  const PlayedRun played = play(plans);
  ASSERT_EQ(played.games.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("level " + std::to_string(cases[i].level));
    const GameRecord& game = played.games[i];
    const int goal = kGoalOfLevel[cases[i].level];
    EXPECT_EQ(game.titlePrompt, kPromptText);
    EXPECT_EQ(game.titleBanner, kBannerText);
    EXPECT_FALSE(game.creditsRowPrinted) << "the game prints no prompt on the credits";
    EXPECT_TRUE(game.cornerIconAtOpening);
    EXPECT_EQ(game.end, View::win);
    EXPECT_EQ(game.endPrompt, kPromptText);
    expectGrowingPrefixes(game, goal);

    // The play field opens with a score line of 0 before any answer, so the list starts with one
    // entry more than there are steps.
    std::vector<int> expectedScores(1, 0);
    std::vector<int> answers;
    std::vector<int> expectedHertz;
    // Each turn sounds its pads twice, first in the demonstration and then in the answers. A turn
    // showing pads 3 and 5 adds the tones of 3, 5, 3, 5, and only the second pair scores.
    for (const auto& demo : game.demos) {
      answers.insert(answers.end(), demo.begin(), demo.end());
      for (int pad : demo) {
        expectedHertz.push_back(padHertz(pad));
      }
      for (int pad : demo) {
        expectedHertz.push_back(padHertz(pad));
        expectedScores.push_back(expectedScores.back() + 5);
      }
    }
    EXPECT_EQ(game.scores, expectedScores);
    EXPECT_EQ(game.scores.back(), cases[i].finalScore);
    // The goal length is read again with each new score and must stay the same throughout.
    EXPECT_EQ(game.goalLengths, std::vector<int>(expectedScores.size(), goal));
    EXPECT_EQ(game.ownFlashes, answers);
    std::vector<int> hertz;
    for (const ToneRecord& tone : tonesOf(played, i)) {
      hertz.push_back(static_cast<int>(tone.hertz));
    }
    EXPECT_EQ(hertz, expectedHertz) << "each flash sounds its pad's tone, and nothing else";
    // The last score line, the step delay, the two units between turns, then the picture.
    // The player looks once a poll, so either end may be seen up to a poll late.
    const double gap = seconds(game.endSeenAt - game.lastScoreAt);
    // The accepted gap runs from 1.249 s to just under 1.45 s.
    EXPECT_GE(gap, 2.5 * kUnitSeconds - 0.001);
    EXPECT_LT(gap, 2.5 * kUnitSeconds + 0.2);
  }
}

TEST_F(WholeGame, WrongPadFlashesThenBeepsAndShowsTheScoreReached) {
  struct Case {
    int level;
    Answer answer;
    int turn;
    int step;
    int score;  // 5 for each step repeated right before the wrong one
  };
  // Turn and step are counted from 0. The second case gets through turns of 1 and 2 steps and one
  // step of the third, so 4 right answers give 20 points.
  const Case cases[] = {
      {1, Answer::byClick, 0, 0, 0}, {2, Answer::byKey, 2, 1, 20}, {3, Answer::byClick, 1, 1, 10}};
  std::vector<GamePlan> plans;
  for (const Case& c : cases) {
    plans.push_back({.level = c.level,
                     .answer = c.answer,
                     .slip = Slip::wrongPad,
                     .slipTurn = c.turn,
                     .slipStep = c.step});
  }
  const PlayedRun played = play(plans);
  ASSERT_EQ(played.games.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const GameRecord& game = played.games[i];
    const Case& c = cases[i];
    EXPECT_EQ(game.end, View::gameOver);
    // The reading is optional, so a score that could not be read fails this comparison too.
    EXPECT_EQ(game.overScore, c.score);
    EXPECT_EQ(game.overLevel, c.level);
    EXPECT_EQ(game.scores.back(), c.score) << "no score for the wrong pad";
    EXPECT_EQ(game.endPrompt, kPromptText);
    ASSERT_EQ(game.demos.size(), static_cast<std::size_t>(c.turn + 1));
    const int right = game.demos.back()[c.step];
    // This is the same rule the player uses to pick its wrong pad: the next one up, with pad 6
    // wrapping to pad 1.
    const int wrong = right % 6 + 1;
    ASSERT_FALSE(game.ownFlashes.empty());
    EXPECT_EQ(game.ownFlashes.back(), wrong);
    // Every step before the wrong one was asked once, the ones after it never.
    const int asked = c.turn * (c.turn + 1) / 2 + c.step + 1;
    EXPECT_EQ(game.askTimes.size(), static_cast<std::size_t>(asked));
    const std::vector<ToneRecord> tones = tonesOf(played, i);
    // The player notes the log position just before it answers, so this index, made relative to
    // the game, is the first tone the slip causes.
    const std::size_t slip = game.toneAtSlip - game.toneBegin;
    ASSERT_EQ(tones.size(), slip + 2) << "the wrong pad's tone, then the beep";
    EXPECT_EQ(tones[slip].hertz, padHertz(wrong));
    EXPECT_EQ(tones[slip + 1].hertz, kBeepHertz);
    // The expected beep lasts about 0.566 s.
    EXPECT_NEAR(tones[slip + 1].seconds, 330 / 582.6, 0.01);
  }
}

TEST_F(WholeGame, RestartKeyFlashesNothingAndStartsTheIntroAgain) {
  const PlayedRun played =
      play({{.level = 2, .slip = Slip::restart, .slipTurn = 1, .slipStep = 1}});
  ASSERT_EQ(played.games.size(), 2u);
  const GameRecord& game = played.games[0];
  // The player gives a game this end when the title returns before any end screen was seen.
  EXPECT_EQ(game.end, View::title);
  EXPECT_EQ(game.ownFlashes.size(), 2u) << "turn 1 and the first step of turn 2";
  // Two right answers came before the key, at 5 points each.
  EXPECT_EQ(game.scores.back(), 10);
  // The position noted just before the key press equals the game's whole tone count, so nothing
  // sounded afterwards.
  EXPECT_EQ(tonesOf(played, 0).size(), game.toneAtSlip - game.toneBegin)
      << "no tone after the restart key";
  EXPECT_EQ(played.games[1].titleBanner, kBannerText);
}

// The two games ask for the redraw at different places: on the second step of the second turn, and
// on the very first step, before any point is scored.
TEST_F(WholeGame, RedrawShowsTheBareFieldAndAsksTheSameStepAgain) {
  const PlayedRun played = play({{.level = 1, .slip = Slip::redraw, .slipTurn = 1, .slipStep = 1},
                                 {.level = 1, .slip = Slip::redraw, .slipTurn = 0}});
  ASSERT_EQ(played.games.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    const GameRecord& game = played.games[i];
    EXPECT_TRUE(game.bareFieldAfterRedraw) << "no corner icon, no score line";
    EXPECT_EQ(game.end, View::win);
    // Four growing demonstrations also show that a redraw does not replay the turn or draw new
    // pads.
    expectGrowingPrefixes(game, 4);
    EXPECT_EQ(game.askTimes.size(), 1u + 2 + 3 + 4 + 1) << "one step asked twice";
    // Ten steps and the opening 0 make 11 readings, 0 to 50 in fives. A score line printed again
    // with an unchanged value after the redraw would add an entry and fail.
    std::vector<int> expectedScores(11);
    std::iota(expectedScores.begin(), expectedScores.end(), 0);
    for (int& s : expectedScores) {
      s *= 5;
    }
    EXPECT_EQ(game.scores, expectedScores) << "the score line comes back with the next step";
  }
}

TEST_F(WholeGame, SilenceTimesOutAndTheRestOfTheStepsPassUnasked) {
  struct Case {
    int turn;
    std::size_t asks;  // pointer appearances in the whole game
  };
  // Silence in the third turn follows 1 + 2 answered asks, and the unanswered one makes 4. Further
  // asks after it would raise the count.
  const Case cases[] = {{0, 1}, {2, 1 + 2 + 1}};
  std::vector<GamePlan> plans;
  for (const Case& c : cases) {
    plans.push_back({.level = 3, .slip = Slip::silence, .slipTurn = c.turn});
  }
  const PlayedRun played = play(plans);
  ASSERT_EQ(played.games.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const GameRecord& game = played.games[i];
    EXPECT_EQ(game.end, View::timeout);
    EXPECT_TRUE(game.promptOnField) << "the prompt over the play field covers Timeout!";
    EXPECT_EQ(game.askTimes.size(), cases[i].asks);
    const std::vector<ToneRecord> tones = tonesOf(played, i);
    const std::size_t slip = game.toneAtSlip - game.toneBegin;
    ASSERT_EQ(tones.size(), slip + 1) << "only the beep after the silence";
    EXPECT_EQ(tones[slip].hertz, kBeepHertz);
    // Between four and five clock intervals of 18 ticks after the step was offered.
    const double waited = seconds(tones[slip].start - game.slipAt);
    EXPECT_GE(waited, 4 * 18 / 18.2065 - 0.02);
    EXPECT_LE(waited, 5 * 18 / 18.2065 + 0.01);
    // The beep, four units, then the time-out picture.
    EXPECT_GE(seconds(game.endSeenAt - tones[slip].start), 4 * kUnitSeconds);
  }
}

TEST_F(WholeGame, EscapeAtAPadChoiceEndsTheProgram) {
  // With no plans of its own, the run consists of just the escape game that play() adds.
  const PlayedRun played = play({});
  ASSERT_EQ(played.games.size(), 1u);
  EXPECT_EQ(played.games[0].end, View::unknown) << "no end screen after Escape";
  EXPECT_EQ(played.games[0].askTimes.size(), 1u);
}

TEST_F(WholeGame, KeysTypedDuringADemonstrationDoNotReachThePadChoice) {
  // The keys go in as the third demonstration shows its first pad. Had they been taken as answers,
  // they would have had to match the sequence; a win with the full 50 points shows that the right
  // answers given later were the ones counted.
  const PlayedRun played = play({{.level = 1, .slip = Slip::typeAhead, .slipTurn = 2}});
  ASSERT_EQ(played.games.size(), 2u);
  EXPECT_EQ(played.games[0].end, View::win);
  EXPECT_EQ(played.games[0].scores.back(), 50);
}

TEST_F(WholeGame, EveryGameDrawsGoalLengthPlusOnePads) {
  std::optional<Random> atStart;
  // The generator is kept as a separate object, so drawing from it after the run replays the
  // game's draws without having disturbed them.
  const auto watch = [&](pathsong::Run& run, const TestPlayer& player) {
    if (!atStart && !player.games().empty()) {
      atStart = run.platform.random();  // seeded, nothing drawn yet
    }
  };
  const PlayedRun played =
      play({{.level = 1}, {.level = 2, .slip = Slip::wrongPad}, {.level = 2}}, watch);
  ASSERT_TRUE(atStart.has_value());
  ASSERT_EQ(played.games.size(), 4u);
  std::vector<int> draws;
  // One level 1 game draws 4 + 1 pads, two level 2 games draw 6 + 1 each, and one more draw covers
  // the first pad of the closing game.
  for (int i = 0; i < 5 + 7 + 7 + 1; ++i) {
    draws.push_back(padOfDraw(atStart->nextRandom()));
  }
  // The last demonstration of a won game holds its whole sequence, one pad fewer than were drawn.
  const std::vector<int>& first = played.games[0].demos.back();
  const std::vector<int>& third = played.games[2].demos.back();
  EXPECT_EQ(first, std::vector<int>(draws.begin(), draws.begin() + 4));
  // This game is lost on its first step, so its one demonstration shows just the first of its
  // draws.
  EXPECT_EQ(played.games[1].demos[0][0], draws[5]);
  // The third game starts at draw 5 + 7 = 12, although the second was lost at once: a game uses up
  // its full set of draws however early it ends. Draw 18 is the extra one and is not shown.
  EXPECT_EQ(third, std::vector<int>(draws.begin() + 12, draws.begin() + 18));
  EXPECT_EQ(played.games[3].demos[0][0], draws[19]);
}

}  // namespace
}  // namespace pathsong::testing

// spoken_game_test.cpp -- whole games heard rather than seen: what the game says, and a
// player who cannot see the screen winning by the announcements and the tones alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "blind_player.h"
#include "game/start_up.h"
#include "game_runner.h"

namespace pathsong::testing {
namespace {

// The words as a player hears them, written out rather than taken from the game's code.
constexpr std::string_view kPrompt = "Press Any Key Or Left Mouse Button To Continue";
// Kept apart from the screens' texts because the first test searches for this sentence inside
// longer announcements; the title and help texts below each contain it word for word.
constexpr std::string_view kToneOrder = "Pad 1 has the lowest tone and pad 6 the highest.";

// Joins a screen's words and the key prompt with one space, giving a single announcement. It
// serves the screens that any key moves on; the icon, level and field texts stand without it
// because the tests expect no prompt there.
std::string withPrompt(std::string_view words) {
  return std::string(words) + " " + std::string(kPrompt);
}

const std::string kTitleWords = withPrompt(
    "Pathsong  version 1.0. A game of memory, light and tone. Pad 1 has the lowest tone and "
    "pad 6 the highest.");
const std::string kCreditsWords = withPrompt(
    "Credits. Pathsong, a six-pad memory game. Made by the Pathsong team: game flow, input, "
    "pictures, sound and art. Plays in a window or a web browser. Pictures drawn by the game's "
    "own generator, in the game's own 8x16 lettering. Thank you for playing!");
// This text quotes "Your turn." itself, so tests that look for the real cue compare whole
// announcements; a substring search would count the help screen as well.
const std::string kHelpWords = withPrompt(
    "How to play. Watch: the pads light up in turn, each with its tone. Pad 1 has the lowest "
    "tone and pad 6 the highest. Repeat: click them in the same order, or press 1 to 6. Grow: "
    "every round the sequence is one pad longer. D redraws the field, R restarts, Esc quits the "
    "game. Five idle seconds while it is your turn end the game. Reach your level's goal length "
    "to win: level 1, 4 pads; level 2, 6 pads; level 3, 8 pads. Your turn begins when the "
    "pointer appears, and you hear \"Your turn.\" Good luck!");
constexpr std::string_view kIconWords =
    "Choose your flash icon. Click an icon or press 1, 2 or 3: 1, a music note; 2, a star; 3, a "
    "heart. Icons 4 to 9 are locked. Your icon lights up the pads as the game plays.";
constexpr std::string_view kLevelWords =
    "Choose a level. How many pads must you repeat to win? 1, Easy: 4 pads. 2, Steady: 6 pads. "
    "3, Master: 8 pads. Click a bright bar or press 1, 2 or 3. Each round adds one pad to the "
    "sequence.";
// The goal length is fixed at 4, so these words match a level 1 game only.
constexpr std::string_view kFieldWords =
    "The play field: pads 1, 2 and 3 above, 4, 5 and 6 below. Goal length: 4.";

// The cast comes before the division so that fractions of a second survive for the bounds checked
// below.
double seconds(Nanos n) {
  return static_cast<double>(n) / kNanosPerSecond;
}

std::vector<std::string> wordsOf(const std::vector<AnnouncementRecord>& heard) {
  std::vector<std::string> words;
  for (const AnnouncementRecord& said : heard) {
    words.push_back(said.words);
  }
  return words;
}

// Counts announcements that contain the words anywhere, not occurrences: one announcement holding
// them twice adds one.
std::size_t count(const std::vector<AnnouncementRecord>& heard, std::string_view words) {
  return static_cast<std::size_t>(std::count_if(heard.begin(), heard.end(), [&](const auto& s) {
    return s.words.find(words) != std::string::npos;
  }));
}

// What is left of a run once its host and player are gone. The starting values of `ended` and
// `status` stand when the run returns without a ProgramExit, so a test checks `ended` before it
// trusts the rest.
struct HeardRun {
  std::vector<BlindGame> games;
  std::vector<AnnouncementRecord> all;
  std::vector<ToneRecord> tones;
  bool ended = false;
  ExitStatus status = ExitStatus::failure;
};

class SpokenGame : public GameRunTest {
 protected:
  // Plays `plans` by ear from start-up; the run ends with Escape at the next title.
  static HeardRun playByEar(std::vector<BlindPlan> plans) {
    // The run is built on the host, so the host is declared first and destroyed last.
    ScriptedHost host;
    pathsong::Run run(host);
    // Allows 300 virtual seconds for each plan and as many for the closing title: three plans give
    // 1200. The size has to be read here, before the plans are moved into the player.
    host.setTimeLimit(static_cast<Nanos>(plans.size() + 1) * 300 * kNanosPerSecond);
    BlindPlayer player(std::move(plans));
    // The player is captured by reference, so the games it records during the run can be read from
    // the same object afterwards.
    host.setPlayer([&](ScriptedHost& h) { player(h); });
    HeardRun heard;
    try {
      runPathsong(run);
    } catch (const ProgramExit& exit) {
      // Reached only when the program ends itself by throwing ProgramExit; a plain return from
      // runPathsong skips it.
      heard.ended = true;
      heard.status = exit.status;
    }
    heard.games = player.games();
    heard.all = host.announcements();
    heard.tones = host.tones();
    return heard;
  }
};

TEST_F(SpokenGame, ABlindPlayerWinsLevelOneByEarAndHearsEveryScreenInOrder) {
  // The plan tries locked icon 7 first and then takes icon 2, which puts the refusal among the
  // expected words.
  const HeardRun heard = playByEar({{.refusedIcon = 7, .icon = 2, .level = 1}});
  ASSERT_TRUE(heard.ended) << "the run ran out of time: the player was stuck";
  EXPECT_EQ(heard.status, ExitStatus::success);
  // The second game is the one opened by the title at which the player presses Escape; only the
  // first is played.
  ASSERT_EQ(heard.games.size(), 2u);
  const BlindGame& game = heard.games[0];

  // Four turns, each one pad longer, all answered from the pitches alone.
  ASSERT_EQ(game.demos.size(), 4u);
  std::vector<int> expected;
  for (std::size_t k = 0; k < game.demos.size(); ++k) {
    ASSERT_EQ(game.demos[k].size(), k + 1) << "turn " << k + 1;
    // Each demonstration must be the opening of the fourth: if that is 3, 1, 5, 2, the second has
    // to be 3, 1. The expected answers are all four in a row, 1 + 2 + 3 + 4 = 10 pads.
    EXPECT_TRUE(std::equal(game.demos[k].begin(), game.demos[k].end(), game.demos[3].begin()));
    expected.insert(expected.end(), game.demos[k].begin(), game.demos[k].end());
  }
  EXPECT_EQ(game.answers, expected);
  EXPECT_EQ(game.reminders, 0u) << "a player who answers at once is not told twice";

  // The scores follow from five points for each pad repeated: turn 1 adds 5, turn 2 adds 10 to
  // make 15, turn 3 adds 15 to make 30, and turn 4 adds 20 to make 50.
  const std::vector<std::string> words = {
      kTitleWords,
      kCreditsWords,
      kHelpWords,
      std::string(kIconWords),
      "Icon 7 is locked. Press 1, 2 or 3.",
      std::string(kLevelWords),
      "Chosen level: 1.",
      std::string(kFieldWords),
      "Turn 1 of 4. Score: 0. Listen.",
      "Your turn.",
      "Turn 2 of 4. Score: 5. Listen.",
      "Your turn.",
      "Turn 3 of 4. Score: 15. Listen.",
      "Your turn.",
      "Turn 4 of 4. Score: 30. Listen.",
      "Your turn.",
      withPrompt("You win! You repeated the whole sequence. Score: 50. Well played! Play again, "
                 "at this level or another."),
  };
  // Comparing the whole list makes an extra, missing or misplaced announcement fail, not just a
  // wrong wording.
  EXPECT_EQ(wordsOf(game.heard), words);
  for (const AnnouncementRecord& said : game.heard) {
    EXPECT_EQ(said.urgency,
              said.words.starts_with("You win!") ? Urgency::assertive : Urgency::polite)
        << said.words;
  }
  EXPECT_EQ(count(game.heard, kToneOrder), 2u) << "the title and the help say it, once each";

  // "Your turn." comes as the game takes answers: after the demonstration's last tone and
  // the pause after it, never while the pads still play.
  std::size_t turn = 0;
  for (const AnnouncementRecord& said : game.heard) {
    if (said.words != "Your turn.") {
      continue;
    }
    // Searching from the back finds the latest tone that started before the cue. The player's
    // answers to the previous turn sound earlier than the new demonstration, so they are not
    // picked.
    const auto lastDemo = std::find_if(heard.tones.rbegin(), heard.tones.rend(),
                                       [&](const ToneRecord& t) { return t.start < said.time; });
    ASSERT_NE(lastDemo, heard.tones.rend());
    // The time is taken from the tone's start, so the window of 1.0 to 1.2 seconds covers both the
    // tone and the pause after it.
    EXPECT_GE(seconds(said.time - lastDemo->start), 1.0) << "turn " << turn + 1;
    EXPECT_LT(seconds(said.time - lastDemo->start), 1.2) << "turn " << turn + 1;
    ++turn;
  }
  // Looked up in the whole run's list, because the first game's own list ends with the win.
  EXPECT_EQ(heard.all.back().words, "Pathsong has ended.");
}

TEST_F(SpokenGame, ALossATimeOutAndASilenceAreSaidWithTheirFigures) {
  // The three slips share one run, so each game also has to start properly after the way the one
  // before it ended. The fourth game is again just the closing title.
  const HeardRun heard = playByEar({
      {.slip = BlindSlip::wrongPad, .slipTurn = 1},
      {.slip = BlindSlip::silence, .slipTurn = 0},
      {.slip = BlindSlip::slow, .slipTurn = 1},
  });
  ASSERT_TRUE(heard.ended) << "the run ran out of time: the player was stuck";
  ASSERT_EQ(heard.games.size(), 4u);

  const BlindGame& lost = heard.games[0];
  // Turns count from 0, so the slip falls in the second turn: the single pad of the first has
  // earned 5 points and the unfinished turn adds none.
  EXPECT_EQ(lost.end, withPrompt("Game over. That was not the next pad. Your score: 5. Level: 1. "
                                 "Watch closely and try again!"));
  const auto over = std::find_if(lost.heard.begin(), lost.heard.end(),
                                 [](const auto& s) { return s.words.starts_with("Game over."); });
  ASSERT_NE(over, lost.heard.end());
  EXPECT_EQ(over->urgency, Urgency::assertive);
  // The wrong pad is the last answer of a lost game, so the back of `answeredAt` is the moment of
  // the mistake.
  EXPECT_LT(seconds(over->time - lost.answeredAt.back()), 1.0)
      << "the loss is said as the game-over picture shows, just after the wrong pad's flash";

  const BlindGame& silent = heard.games[1];
  ASSERT_GE(silent.heard.size(), 2u);
  // A time-out is told in two announcements, the short notice and then the explanation, so the
  // notice is the last but one. The size check above keeps this index in range.
  const AnnouncementRecord& timeout = silent.heard[silent.heard.size() - 2];
  EXPECT_EQ(timeout.words, withPrompt("Timeout!"));
  EXPECT_EQ(timeout.urgency, Urgency::assertive);
  EXPECT_EQ(silent.heard.back().words,
            withPrompt("Time's up! Five seconds went by without a move. Be quicker next time!"));
  EXPECT_TRUE(silent.answers.empty());

  // Silent at a later step, the player is told "Your turn." once more, answers, and wins.
  const BlindGame& slow = heard.games[2];
  EXPECT_EQ(slow.reminders, 1u);
  EXPECT_TRUE(slow.end.starts_with("You win!")) << slow.end;
  // Whole announcements are compared here, which leaves out the help text that quotes the same
  // cue.
  const std::vector<std::string> slowWords = wordsOf(slow.heard);
  EXPECT_EQ(std::count(slowWords.begin(), slowWords.end(), "Your turn."), 5)
      << "four turns and the one reminder";
}

// The keys d and r, as a watching player presses them.
TEST_F(SpokenGame, ARedrawAndARestartAreSaid) {
  // The first game asks for a redraw at its second turn, leaving that step unanswered so that it
  // is offered again. The second restarts at its first pad choice, which opens a third game at the
  // title, and the last plan ends the run there with Escape at the first pad choice.
  const PlayedRun played = playRun(references_, {{.slip = Slip::redraw, .slipTurn = 1},
                                                 {.slip = Slip::restart, .slipTurn = 0},
                                                 escapePlan()});
  ASSERT_TRUE(played.ended);
  const std::vector<std::string> words = wordsOf(played.announcements);
  const auto redraw =
      std::find(words.begin(), words.end(), "The play field is drawn again. Your turn.");
  ASSERT_NE(redraw, words.end());
  EXPECT_EQ(std::prev(redraw)->rfind("Your turn.", 0), 0u) << "said at the step it asks again";
  const auto restart = std::find(words.begin(), words.end(), "Restart.");
  ASSERT_NE(restart, words.end());
  ASSERT_NE(std::next(restart), words.end());
  EXPECT_EQ(*std::next(restart), kTitleWords) << "the intro begins again";
}

}  // namespace
}  // namespace pathsong::testing

// game_runner.h -- plays whole runs of the game on the scripted backend with a TestPlayer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "run/run.h"
#include "screen_reading.h"
#include "test_player.h"

namespace pathsong::testing {

struct PlayedRun {
  std::vector<GameRecord> games;
  std::vector<ToneRecord> tones;
  std::vector<AnnouncementRecord> announcements;
  std::vector<std::uint64_t> frameHashes;  // of every present, when `setUp` asked for them
  ExitStatus status = ExitStatus::failure;
  bool ended = false;   // the run ended through endProgram
  bool gaveUp = false;  // the run outlasted the virtual time any plan needs
};

// Runs the program from start-up with a player for `plans`; `watch` (if given) is called
// at every pump after the player, with the run, to look at what a player cannot see, and
// `setUp` (if given) with the host before the run starts.
PlayedRun playRun(const std::map<std::string, Pixels>& references, std::vector<GamePlan> plans,
                  const std::function<void(Run&, const TestPlayer&)>& watch = {},
                  const std::function<void(ScriptedHost&)>& setUp = {});

// The plan that ends a run: Escape at the first pad choice of a level-1 game.
GamePlan escapePlan();

// The fixture of whole runs: a fresh copy of the delivered pictures as the current folder,
// and the pictures decoded as the player's references. Skips when the pictures are missing.
class GameRunTest : public ::testing::Test {
 protected:
  void SetUp() override;

  AssetsCopy assets_;
  std::map<std::string, Pixels> references_;
};

// Pad number of a random draw, as the game turns draws into pads.
int padOfDraw(double r);

// The tone of pad 1 to 6.
int padHertz(int pad);

}  // namespace pathsong::testing

// soak_test.cpp -- a few hundred games of every kind in one run: each starts clean and
// nothing grows.
#include <dirent.h>
#ifdef __EMSCRIPTEN__
#include <malloc.h>
#endif
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "game_runner.h"
#include "screen_watch/views.h"

namespace pathsong::testing {
namespace {

constexpr int kGames = 300;
// Indexed by level, which runs from 1 to 3, so the first entry only fills the unused slot 0.
constexpr int kGoalOfLevel[] = {0, 4, 6, 8};
// The baseline is taken with 19 games finished, so about 280 games share these 4 MiB: a steady
// loss of some 15 kB a game is enough to fail.
constexpr long kAllowedGrowthBytes = 4L << 20;

long residentBytes() {
#ifdef __EMSCRIPTEN__
  // Under Node /proc/self is Node's own process; the program's memory is its heap in use.
  return static_cast<long>(mallinfo().uordblks);
#endif
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  // statm counts in pages, so the page size turns the second field into bytes.
  return resident * sysconf(_SC_PAGESIZE);
}

int openFiles() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    // The count includes the "." and ".." entries and the descriptor opendir itself holds. Both
    // readings carry the same surplus, so only their difference means anything.
    while (readdir(dir) != nullptr) {
      ++count;
    }
    closedir(dir);
  }
  return count;
}

View expectedEnd(Slip slip) {
  switch (slip) {
    case Slip::wrongPad:
      return View::gameOver;
    case Slip::restart:
      return View::title;
    case Slip::silence:
      return View::timeout;
    // The none, redraw and typeAhead slips still go on to right answers, so those games are won.
    default:
      return View::win;
  }
}

// Mostly short games, so that hundreds of them stay quick, of every kind.
std::vector<GamePlan> soakPlans() {
  // The fixed seed gives the same plans on each run, so a failing game number can be reproduced.
  std::mt19937 random(2024);
  const Slip slips[] = {Slip::none,   Slip::wrongPad, Slip::restart,
                        Slip::redraw, Slip::silence,  Slip::typeAhead};
  std::vector<GamePlan> plans;
  for (int i = 0; i < kGames; ++i) {
    GamePlan plan;
    plan.level = random() % 10 == 0 ? 2 + static_cast<int>(random() % 2) : 1;
    plan.icon = 1 + static_cast<int>(random() % 3);
    plan.refusedIcon = random() % 8 == 0 ? 4 + static_cast<int>(random() % 6) : 0;
    plan.answer = random() % 2 == 0 ? Answer::byKey : Answer::byClick;
    plan.slip = slips[random() % std::size(slips)];
    plan.slipTurn = static_cast<int>(random() % 2);
    // A turn counted from 0 has slipTurn + 1 steps, so the remainder keeps the step inside it:
    // turn 1 allows step 0 or 1.
    plan.slipStep = static_cast<int>(random() % (plan.slipTurn + 1));
    plans.push_back(plan);
  }
  plans.push_back(escapePlan());
  return plans;
}

TEST(Soak, HundredsOfGamesStartCleanAndNothingGrows) {
  AssetsCopy assets;
  if (!assets.complete()) {
    GTEST_SKIP() << "the delivered pictures are not in assets/";
  }
  const auto references = screen_watch::decodePictures();
  const std::vector<GamePlan> plans = soakPlans();
  long bytesEarly = 0;
  int filesEarly = 0;
  const auto watch = [&](pathsong::Run&, const TestPlayer& player) {
    // A record is added when its title appears, so the twentieth means 19 games have already
    // warmed up caches and buffers. The zero test keeps the first reading.
    if (bytesEarly == 0 && player.games().size() == 20) {
      bytesEarly = residentBytes();
      filesEarly = openFiles();
    }
  };
  const PlayedRun played = playRun(references, plans, watch);
  EXPECT_FALSE(played.gaveUp);
  EXPECT_TRUE(played.ended);
  EXPECT_EQ(played.status, ExitStatus::success);
  EXPECT_LT(residentBytes() - bytesEarly, kAllowedGrowthBytes);
  EXPECT_EQ(openFiles(), filesEarly);
  ASSERT_EQ(played.games.size(), plans.size());
  // The closing escape plan has no end screen to compare, so the loop stops before it.
  for (int i = 0; i < kGames; ++i) {
    SCOPED_TRACE("game " + std::to_string(i));
    const GameRecord& game = played.games[i];
    ASSERT_FALSE(game.scores.empty());
    // Scores and goal lengths are appended together, so the check above also covers
    // goalLengths.front().
    EXPECT_EQ(game.scores.front(), 0);
    EXPECT_EQ(game.goalLengths.front(), kGoalOfLevel[plans[i].level]);
    EXPECT_TRUE(game.cornerIconAtOpening);
    ASSERT_FALSE(game.demos.empty());
    EXPECT_EQ(game.demos.front().size(), 1u);
    EXPECT_EQ(game.end, expectedEnd(plans[i].slip));
  }
}

}  // namespace
}  // namespace pathsong::testing

// game_runner.cpp -- one whole run of the game on the scripted backend.
#include "game_runner.h"

#include "game/start_up.h"
#include "hosts/scripted/scripted_host.h"

namespace pathsong::testing {

namespace {

// Far more virtual time than any planned game needs; past it the host closes the run.
constexpr Nanos kPatiencePerGame = 600 * kNanosPerSecond;

}  // namespace

PlayedRun playRun(const std::map<std::string, Pixels>& references, std::vector<GamePlan> plans,
                  const std::function<void(Run&, const TestPlayer&)>& watch,
                  const std::function<void(ScriptedHost&)>& setUp) {
  ScriptedHost host;
  Run run(host);
  if (setUp) {
    setUp(host);
  }
  const auto games = static_cast<Nanos>(plans.size());
  TestPlayer player(references, std::move(plans));
  const Nanos patience = games * kPatiencePerGame;
  host.setTimeLimit(patience);
  host.setPlayer([&](ScriptedHost& h) {
    player(h);
    if (watch) {
      watch(run, player);
    }
  });
  PlayedRun played;
  try {
    runPathsong(run);
  } catch (const ProgramExit& exit) {
    played.status = exit.status;
    played.ended = true;
  }
  played.games = player.games();
  played.tones = host.tones();
  played.frameHashes = host.frameHashes();
  played.gaveUp = host.monotonicNow() > patience;
  return played;
}

void GameRunTest::SetUp() {
  if (!assets_.complete()) {
    GTEST_SKIP() << "the delivered pictures are not in assets/";
  }
  references_ = screen_watch::decodePictures();
  ASSERT_EQ(references_.size(), 9u) << "every picture decodes";
}

GamePlan escapePlan() {
  GamePlan plan;
  plan.slip = Slip::escape;
  return plan;
}

int padOfDraw(double r) {
  const int v = static_cast<int>(6 * r);
  return v == 0 ? 6 : v;
}

int padHertz(int pad) {
  // Written out rather than read from kPads, so that a wrong pad tone fails: pad n sounds
  // n x 500 Hz.
  constexpr int kPadHertz[] = {500, 1000, 1500, 2000, 2500, 3000};
  return kPadHertz[pad - 1];
}

}  // namespace pathsong::testing

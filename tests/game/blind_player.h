// blind_player.h -- a player who cannot see the screen: it plays by what it hears alone.
//
// It follows the announcements and the tones of the scripted backend and never looks at
// the frame: it leaves a picture once the prompt is said, chooses the icon and the level
// when their screens are said, takes each turn's demonstration from the pitch of the tones
// played between "Turn k" and "Your turn." (pad n sounds n x 500 Hz), and answers with the
// keys 1 to 6. Its first answer waits for "Your turn."; each later one follows the end of
// its own answer's tone after a person's pause, and is given again should the game say
// "Your turn." once more (the answer came too early and was thrown away).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "machine/host.h"
#include "hosts/scripted/scripted_host.h"

namespace pathsong::testing {

enum class BlindSlip {
  none,
  wrongPad,  // the next pad after the right one, at the first step of `slipTurn`
  silence,   // no answer at all in `slipTurn`
  slow,      // the second step of `slipTurn` answered only after "Your turn." is said again
};

struct BlindPlan {
  int refusedIcon = 0;  // 4 to 9: chosen first and refused, 0 for none
  int icon = 1;
  int level = 1;
  BlindSlip slip = BlindSlip::none;
  int slipTurn = 0;  // counted from 0
};

struct BlindGame {
  std::vector<AnnouncementRecord> heard;  // from its title to the next game's title
  std::vector<std::vector<int>> demos;    // the pads each turn's tones gave
  std::vector<int> answers;               // the keys pressed as pads, in order
  std::vector<Nanos> answeredAt;
  std::size_t reminders = 0;  // "Your turn." heard again within a turn
  std::string end;            // the words of the result: win, game over or time-out
};

class BlindPlayer {
 public:
  // Plays `plans` one after another, then ends the run with Escape at the next prompt.
  explicit BlindPlayer(std::vector<BlindPlan> plans) : plans_(std::move(plans)) {}

  // Call at every event pump (ScriptedHost::setPlayer).
  void operator()(ScriptedHost& host);

  const std::vector<BlindGame>& games() const { return games_; }

 private:
  void hear(ScriptedHost& host, const AnnouncementRecord& said);
  void press(ScriptedHost& host, std::string key, Nanos when);
  void answerNext(ScriptedHost& host, Nanos when);
  void followOwnTones(ScriptedHost& host);
  const BlindPlan& plan() const { return plans_[games_.size() - 1]; }
  bool planned() const { return !games_.empty() && games_.size() <= plans_.size(); }

  std::vector<BlindPlan> plans_;
  std::vector<BlindGame> games_;
  std::size_t heardCount_ = 0;
  std::size_t tonesSeen_ = 0;

  struct Pending {
    Nanos at = 0;
    std::string key;
  };
  std::vector<Pending> pending_;
  Nanos now_ = 0;

  // The turn as heard.
  bool listening_ = false;  // between "Turn k" and "Your turn."
  Nanos turnSaidAt_ = 0;
  std::vector<int> demo_;
  std::size_t step_ = 0;          // the next step to answer
  bool awaitingOwnTone_ = false;  // an answer pressed, its tone not yet heard
  Nanos pressedAt_ = 0;
  bool slowDone_ = false;
};

}  // namespace pathsong::testing

// test_player.h -- a player that watches the scripted screen and plays as a person would.
//
// It knows the game's pictures as decoded references, recognises which one the screen
// shows, sees which pad shows the chosen flash icon during a demonstration, notices the
// pointer appearing at its resting place when a pad choice begins, and answers with the
// keys 1 to 6 or with clicks held inside the pads. What it saw is kept per game.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "machine/host.h"
#include "screen_watch/answers.h"
#include "screen_watch/views.h"

namespace pathsong::testing {

// The screens the player tells apart, and how it answers.
using View = screen_watch::View;
using Answer = screen_watch::Answer;

// What the player does differently in one game, at one step of one turn.
enum class Slip {
  none,       // every step answered right
  wrongPad,   // the next pad after the right one
  restart,    // the key r
  redraw,     // the key d once, then the right pad
  silence,    // no answer at all
  escape,     // the Escape key
  typeAhead,  // keys 1 to 6 typed during that turn's demonstration, then right answers
};

struct GamePlan {
  int refusedIcon = 0;  // 4 to 9: chosen first and refused, 0 for none
  int icon = 1;         // 1 to 3
  int level = 1;        // 1 to 3
  Answer answer = Answer::byKey;
  Slip slip = Slip::none;
  int slipTurn = 0;  // counted from 0
  int slipStep = 0;  // counted from 0
};

struct GameRecord {
  std::vector<std::vector<int>> demos;  // the pads flashed in each turn's demonstration
  std::vector<int> ownFlashes;          // the pads flashed after the player's answers
  std::vector<int> scores;              // row 27, column 11, each time it changed
  std::vector<int> goalLengths;         // row 27, column 75, as the scores were read
  std::vector<Nanos> askTimes;          // when the pointer appeared for a pad choice
  View end = View::unknown;             // win, gameOver, timeout, or title after a restart
  Nanos endSeenAt = 0;
  Nanos lastScoreAt = 0;
  std::optional<int> overScore;  // row 26 of the game-over picture
  std::optional<int> overLevel;
  bool cornerIconAtOpening = false;  // the icon at (555, 5) when the play field opened
  bool promptOnField = false;        // the continue prompt on row 30 over the play field
  bool bareFieldAfterRedraw = false;
  std::string endPrompt;       // row 30 of the end screen, columns 20 to 65
  std::size_t toneBegin = 0;   // index into the tone log where this game began
  std::size_t toneAtSlip = 0;  // index into the tone log at the slip
  Nanos slipAt = 0;
  int iconScreensShown = 0;        // presents of the icon choice after a refused icon
  std::string titleBanner;         // row 29 from column 25 of the title picture
  std::string titlePrompt;         // row 30 from column 20 of the title picture
  bool creditsRowPrinted = false;  // row 30 of the credits differs from the picture there
};

class TestPlayer {
 public:
  // Plays `plans` one game after another. The references are the decoded pictures.
  TestPlayer(std::map<std::string, Pixels> references, std::vector<GamePlan> plans);

  // Call at every event pump (ScriptedHost::setPlayer).
  void operator()(ScriptedHost& host);

  const std::vector<GameRecord>& games() const { return games_; }

 private:
  void look(ScriptedHost& host);
  void lookAtField(ScriptedHost& host, const Pixels& frame);
  void enterView(ScriptedHost& host, View view);
  void actOnView(ScriptedHost& host);
  void onAsked(ScriptedHost& host);
  void answerAsk(ScriptedHost& host);
  void answerPad(ScriptedHost& host, int pad, Answer how);
  void beginHold(ScriptedHost& host, screen_watch::Point at);
  void releaseHold(ScriptedHost& host);
  void tapKey(ScriptedHost& host, std::string key);
  void tapDigit(ScriptedHost& host, int digit);
  const GamePlan& plan() const;
  GameRecord& game() { return games_.back(); }
  bool atSlip(int turn, int step) const;

  screen_watch::References references_;
  std::vector<GamePlan> plans_;
  std::vector<GameRecord> games_;
  bool started_ = false;

  Nanos now_ = 0;
  long seenPresents_ = -1;
  Nanos changedAt_ = 0;  // when the screen last changed
  View view_ = View::unknown;
  Nanos actedAt_ = 0;
  int actionsInView_ = 0;

  // The pad choice, as the player follows it.
  bool pointerShown_ = false;
  bool askPending_ = false;  // a pad choice seen, not yet answered
  Nanos askedAt_ = 0;
  std::array<bool, 6> padLit_{};
  bool askedThisTurn_ = false;
  std::size_t answered_ = 0;
  int ownFlashesDue_ = 0;  // answers given whose flash has not been seen yet
  std::vector<int> demo_;
  bool redrawPending_ = false;
  bool redrawDone_ = false;
  bool slipDone_ = false;
  std::optional<Pixels> lastRow27_;

  bool holding_ = false;
  View holdView_ = View::unknown;
  std::size_t holdFlashes_ = 0;
  Nanos holdStartedAt_ = 0;
};

}  // namespace pathsong::testing

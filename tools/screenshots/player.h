// player.h -- the scripted player that plays one level-1 game and keeps four screens of it.
//
// It watches every presented frame, tells the pictures apart, learns the sequence from the
// pads that show the flash icon and answers each pad choice with the pad's key, a reaction
// time after the pointer appears at its resting place. On the way it keeps the title with its
// prompt and banner, the icon choice with the pointer over an icon, the play field while a pad
// shows the flash icon and the win screen, then ends the program with Escape.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "screen_watch/field.h"
#include "screen_watch/views.h"

namespace pathsong::screenshots {

using screen_watch::References;
using screen_watch::View;

enum class Moment { title, icons, playing, win };
inline constexpr int kMomentCount = 4;

struct Shot {
  Pixels pixels{};
  Palette palette{};
  bool taken = false;
};

class ScreenshotPlayer {
 public:
  explicit ScreenshotPlayer(const References& references);

  // Call at every event pump (ScriptedHost::setPlayer).
  void operator()(ScriptedHost& host);

  const Shot& shot(Moment moment) const { return (*shots_)[static_cast<std::size_t>(moment)]; }
  // The pad that showed the flash icon in the playing shot (1 to 6), 0 before it.
  int padInPlayingShot() const { return padInPlayingShot_; }
  // What went otherwise than planned, or empty.
  const std::string& trouble() const { return trouble_; }

 private:
  void look(ScriptedHost& host);
  void lookAtField(const Pixels& frame, const Palette& palette);
  void act(ScriptedHost& host);
  void answer(ScriptedHost& host);
  bool settled() const;
  int litPad(const Pixels& frame) const;
  bool textPrinted(const Pixels& frame, int row, int column, int columns) const;
  void take(Moment moment, const ScriptedHost& host);
  void pressWhenDue(ScriptedHost& host, const std::string& key);
  void moveMouseOnce(ScriptedHost& host, screen_watch::Point at);
  void giveUp(ScriptedHost& host, std::string why);

  const References& references_;
  std::unique_ptr<std::array<Shot, kMomentCount>> shots_;
  std::string trouble_;

  Nanos now_ = 0;
  long seenPresents_ = -1;
  Nanos lastPresentAt_ = 0;
  bool keyPressed_ = false;  // since the view began
  Nanos keyPressedAt_ = 0;
  View view_ = View::unknown;
  bool mouseMoved_ = false;

  // The game, as the player follows it.
  std::vector<int> demo_;  // the pads of this turn's demonstration
  bool repeating_ = false;
  std::size_t asks_ = 0;        // pad choices of this turn
  std::size_t ownFlashes_ = 0;  // flashes after the answers of this turn
  bool pointerShown_ = false;
  bool askPending_ = false;
  Nanos askedAt_ = 0;  // when the pointer of the pending pad choice appeared
  int lit_ = 0;
  int padInPlayingShot_ = 0;
};

}  // namespace pathsong::screenshots

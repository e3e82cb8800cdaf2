// test_player.cpp -- the watching player: recognise the screen, follow the game, answer.
#include "test_player.h"

#include <array>
#include <utility>

#include "screen_reading.h"

namespace pathsong::testing {

namespace {

// Where the player rests the mouse: inside no click area, clear of the pads and texts.
constexpr screen_watch::Point kRest{600, 380};
// A person acts a moment after the screen last changed (the picture, then its prompt or the
// pointer), answers a pad choice a moment after its pointer appears, and tries again if
// nothing happened for a good while. All in the host's virtual time, however often it pumps.
constexpr Nanos kReaction = 400'000'000;
constexpr Nanos kPadReaction = 300'000'000;
constexpr Nanos kRetry = 4 * kNanosPerSecond;
constexpr Nanos kHoldLimit = 3 * kNanosPerSecond;

constexpr int kRow27Top = 26 * 16;
constexpr Rect kRow27{0, kRow27Top, kScreenWidth - 1, kRow27Top + 15};
constexpr screen_watch::Point kCorner{555, 5};

bool isEnd(View v) {
  return v == View::win || v == View::gameOver || v == View::timeout;
}

}  // namespace

TestPlayer::TestPlayer(std::map<std::string, Pixels> references, std::vector<GamePlan> plans)
    : references_(references), plans_(std::move(plans)) {}

const GamePlan& TestPlayer::plan() const {
  const std::size_t index = games_.empty() ? 0 : games_.size() - 1;
  return plans_[index < plans_.size() ? index : plans_.size() - 1];
}

bool TestPlayer::atSlip(int turn, int step) const {
  return !slipDone_ && plan().slip != Slip::none && plan().slipTurn == turn &&
         plan().slipStep == step;
}

void TestPlayer::operator()(ScriptedHost& host) {
  if (!started_) {
    started_ = true;
    screen_watch::restAt(host, kRest);
  }
  now_ = host.monotonicNow();
  if (host.presents() != seenPresents_) {
    seenPresents_ = host.presents();
    changedAt_ = now_;
    look(host);
  }
  if (holding_ && (view_ != holdView_ || now_ - holdStartedAt_ > kHoldLimit ||
                   (!games_.empty() && game().ownFlashes.size() != holdFlashes_))) {
    releaseHold(host);
  }
  if (askPending_ && now_ - askedAt_ >= kPadReaction) {
    askPending_ = false;
    if (view_ == View::playField && pointerShown_) {
      answerAsk(host);
    }
  }
  actOnView(host);
}

void TestPlayer::look(ScriptedHost& host) {
  const Pixels& frame = host.frame();
  const View seen = references_.identify(frame);
  if (seen != view_) {
    enterView(host, seen);
  }
  if (view_ == View::playField && !games_.empty()) {
    lookAtField(host, frame);
  }
}

void TestPlayer::enterView(ScriptedHost& host, View view) {
  const View before = view_;
  view_ = view;
  actionsInView_ = 0;
  if (view == View::title && before != View::title) {
    if (!games_.empty() && games_.back().end == View::unknown) {
      games_.back().end = View::title;  // the game was left by the restart key
      games_.back().endSeenAt = host.monotonicNow();
    }
    games_.emplace_back();
    game().toneBegin = host.tones().size();
    askedThisTurn_ = false;
    ownFlashesDue_ = 0;
    answered_ = 0;
    demo_.clear();
    redrawPending_ = false;
    redrawDone_ = false;
    slipDone_ = false;
    pointerShown_ = false;
    askPending_ = false;
    padLit_ = {};
    lastRow27_.reset();
  }
  if (games_.empty()) {
    return;
  }
  if (view == View::iconChoice) {
    ++game().iconScreensShown;
  }
  if (isEnd(view) && game().end == View::unknown) {
    game().end = view;
    game().endSeenAt = host.monotonicNow();
  }
}

void TestPlayer::lookAtField(ScriptedHost& host, const Pixels& frame) {
  GameRecord& record = game();
  for (std::size_t i = 0; i < padLit_.size(); ++i) {
    const bool lit = screen_watch::padLit(references_, frame, static_cast<int>(i) + 1, plan().icon);
    if (lit && !padLit_[i]) {
      const int pad = static_cast<int>(i) + 1;
      if (ownFlashesDue_ > 0) {
        --ownFlashesDue_;
        record.ownFlashes.push_back(pad);
      } else {
        demo_.push_back(pad);
        if (plan().slip == Slip::typeAhead &&
            plan().slipTurn == static_cast<int>(record.demos.size()) && !slipDone_) {
          slipDone_ = true;
          record.toneAtSlip = host.tones().size();
          host.pressKeys("123456");
        }
      }
    }
    padLit_[i] = lit;
  }
  if (!lastRow27_ || !areasEqual(frame, *lastRow27_, kRow27)) {
    lastRow27_ = frame;
    if (const auto score = numberAt(frame, 27, 11)) {
      if (record.scores.empty()) {
        // The play field has just opened with its first score line.
        record.cornerIconAtOpening =
            screen_watch::iconShownAt(references_, frame, kCorner, plan().icon);
      }
      record.scores.push_back(*score);
      record.goalLengths.push_back(numberAt(frame, 27, 75).value_or(-1));
      record.lastScoreAt = host.monotonicNow();
    }
  }
  if (textAt(frame, 30, 20, 46) == "Press Any Key Or Left Mouse Button To Continue") {
    record.promptOnField = true;
  }
  if (redrawPending_ && !redrawDone_) {
    // The bare play field: the picture itself everywhere but under the resting pointer.
    const Pixels& field = references_.of(View::playField);
    const bool bare = areasEqual(frame, field, {0, 0, kScreenWidth - 1, kRest.y - 1}) &&
                      areasEqual(frame, field, {0, kRest.y, kRest.x - 1, kScreenHeight - 1});
    if (bare) {
      record.bareFieldAfterRedraw = true;
      redrawDone_ = true;
      // The field is drawn afresh, and with it the pointer: a new ask, even where the
      // screen went out only once the pointer was back at its resting place.
      pointerShown_ = false;
    }
  }
  const bool pointer = screen_watch::pointerAt(references_, frame, kRest);
  if (pointer && !pointerShown_) {
    pointerShown_ = true;
    onAsked(host);
  }
  pointerShown_ = pointer;
}

void TestPlayer::onAsked(ScriptedHost& host) {
  GameRecord& record = game();
  askedAt_ = host.monotonicNow();
  record.askTimes.push_back(askedAt_);
  if (!askedThisTurn_) {
    askedThisTurn_ = true;
    record.demos.push_back(demo_);
    demo_.clear();
    answered_ = 0;
  }
  askPending_ = true;  // answered once the reaction time has passed
}

void TestPlayer::answerAsk(ScriptedHost& host) {
  GameRecord& record = game();
  const std::vector<int>& shown = record.demos.back();
  if (answered_ >= shown.size()) {
    return;  // more asks than pads shown: the record will show it
  }
  const int turn = static_cast<int>(record.demos.size()) - 1;
  const int step = static_cast<int>(answered_);
  const int right = shown[answered_];
  if (atSlip(turn, step)) {
    record.toneAtSlip = host.tones().size();
    record.slipAt = askedAt_;  // the step was offered when its pointer appeared
    switch (plan().slip) {
      case Slip::wrongPad:
        slipDone_ = true;
        answerPad(host, right % 6 + 1, plan().answer);
        return;
      case Slip::restart:
        slipDone_ = true;
        tapKey(host, "R");
        return;
      case Slip::redraw:
        slipDone_ = true;
        redrawPending_ = true;
        tapKey(host, "d");
        return;
      case Slip::silence:
        slipDone_ = true;
        return;
      case Slip::escape:
        slipDone_ = true;
        tapKey(host, "\x1b");
        return;
      case Slip::none:
      case Slip::typeAhead:
        break;
    }
  }
  if (plan().slip == Slip::silence && slipDone_) {
    return;
  }
  answerPad(host, right, plan().answer);
  ++answered_;
  if (answered_ == shown.size()) {
    askedThisTurn_ = false;
  }
}

void TestPlayer::answerPad(ScriptedHost& host, int pad, Answer how) {
  ++ownFlashesDue_;
  if (how == Answer::byKey) {
    tapDigit(host, pad);
  } else {
    beginHold(host, screen_watch::kPadClicks[static_cast<std::size_t>(pad - 1)]);
  }
}

void TestPlayer::actOnView(ScriptedHost& host) {
  if (games_.empty() || holding_) {
    return;
  }
  // The first press waits for the screen to settle, a press again for the last one to fail.
  const bool due = actionsInView_ == 0 ? now_ - changedAt_ >= kReaction : now_ - actedAt_ >= kRetry;
  if (!due) {
    return;
  }
  const GamePlan& p = plan();
  switch (view_) {
    case View::title:
    case View::credits:
    case View::reg:
    case View::win:
    case View::gameOver:
    case View::timeout:
      if (isEnd(view_)) {
        game().endPrompt = textAt(host.frame(), 30, 20, 46);
      }
      if (view_ == View::gameOver) {
        game().overScore = numberAt(host.frame(), 26, 36);
        game().overLevel = numberAt(host.frame(), 26, 58);
      }
      if (view_ == View::title) {
        // The banner's whole place, 32 cells, without the blank cells after its words.
        game().titleBanner = textAt(host.frame(), 29, 25, 32);
        game().titleBanner.erase(game().titleBanner.find_last_not_of(' ') + 1);
        game().titlePrompt = textAt(host.frame(), 30, 20, 46);
      }
      if (view_ == View::credits) {
        // The picture carries the prompt's words itself; the game prints nothing over them.
        game().creditsRowPrinted = references_.changedShare(host.frame(), View::credits,
                                                            screen_watch::textArea(30, 20, 46)) > 0;
      }
      if (p.answer == Answer::byKey) {
        tapKey(host, " ");
      } else {
        beginHold(host, kRest);
      }
      break;
    case View::iconChoice: {
      const bool refuse = p.refusedIcon != 0 && game().iconScreensShown == 1 && actionsInView_ == 0;
      const int icon = refuse ? p.refusedIcon : p.icon;
      if (p.answer == Answer::byKey) {
        tapDigit(host, icon);
      } else {
        beginHold(host, screen_watch::iconClick(icon));
      }
      break;
    }
    case View::levelChoice:
      if (p.answer == Answer::byKey) {
        tapDigit(host, p.level);
      } else {
        beginHold(host, screen_watch::levelClick(p.level));
      }
      break;
    default:
      return;
  }
  ++actionsInView_;
  actedAt_ = now_;
}

void TestPlayer::beginHold(ScriptedHost& host, screen_watch::Point at) {
  screen_watch::holdAt(host, at);
  holding_ = true;
  holdView_ = view_;
  holdStartedAt_ = now_;
  holdFlashes_ = games_.empty() ? 0 : game().ownFlashes.size();
  ++actionsInView_;
  actedAt_ = now_;
}

void TestPlayer::releaseHold(ScriptedHost& host) {
  screen_watch::restAt(host, kRest);
  holding_ = false;
  actedAt_ = now_;
}

void TestPlayer::tapKey(ScriptedHost& host, std::string key) {
  host.pressKey(std::move(key));
  actedAt_ = now_;
}

void TestPlayer::tapDigit(ScriptedHost& host, int digit) {
  screen_watch::pressDigit(host, digit);
  actedAt_ = now_;
}

}  // namespace pathsong::testing

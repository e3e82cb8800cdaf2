// player.cpp -- the screenshot player's looks and answers.
#include "player.h"

#include <string_view>

#include "game/intro.h"
#include "game/status_texts.h"
#include "machine/platform.h"
#include "screen_watch/answers.h"

namespace pathsong::screenshots {
namespace {

// Virtual time without a new frame before the player takes a screen as settled: several
// frame intervals, so whatever was drawn before the wait began has been presented.
constexpr Nanos kSettledTime = 100'000'000;
// A person presses a moment after the screen last changed (its prompt printed, its pointer
// drawn), and answers a pad choice a moment after its pointer appears: by then every wait
// has thrown its stale keys away and listens.
constexpr Nanos kReaction = 300'000'000;
// A key that did not move the game on (a flush took it) is pressed again after this long,
// longer than any pause of the choice screens.
constexpr Nanos kRepressTime = 3 * kNanosPerSecond;

// The pointer rests right of the play field, outside every pad band and cell, so it never
// covers a pad; on the icon choice it hovers over the star of icon 2.
constexpr screen_watch::Point kRest{600, 250};
constexpr screen_watch::Point kHover{300, 135};

constexpr std::string_view kAnyKey = " ";
// Icon 2 is the flash icon the game is played with; level 1 is the shortest game.
constexpr int kIcon = 2;
constexpr int kLevel = 1;

}  // namespace

ScreenshotPlayer::ScreenshotPlayer(const References& references)
    : references_(references), shots_(std::make_unique<std::array<Shot, kMomentCount>>()) {}

void ScreenshotPlayer::operator()(ScriptedHost& host) {
  now_ = host.monotonicNow();
  if (host.presents() != seenPresents_) {
    seenPresents_ = host.presents();
    lastPresentAt_ = now_;
    look(host);
  }
  act(host);
}

void ScreenshotPlayer::look(ScriptedHost& host) {
  const View now = references_.identify(host.frame());
  if (now != view_) {
    view_ = now;
    keyPressed_ = false;
    mouseMoved_ = false;
  }
  if (view_ == View::playField) {
    lookAtField(host.frame(), host.framePalette());
  }
}

void ScreenshotPlayer::lookAtField(const Pixels& frame, const Palette& palette) {
  const int lit = litPad(frame);
  if (lit != 0 && lit != lit_) {
    if (repeating_) {
      ++ownFlashes_;
    } else {
      demo_.push_back(lit);
    }
    if (!shot(Moment::playing).taken) {
      Shot& playing = (*shots_)[static_cast<std::size_t>(Moment::playing)];
      playing = {frame, palette, true};
      padInPlayingShot_ = lit;
    }
  }
  lit_ = lit;
  if (repeating_ && ownFlashes_ == demo_.size()) {
    // The last answer of the turn has flashed: the next flashes are a new demonstration.
    repeating_ = false;
    demo_.clear();
    asks_ = 0;
    ownFlashes_ = 0;
  }
  const bool pointer = screen_watch::pointerAt(references_, frame, kRest);
  if (pointer && !pointerShown_) {
    askPending_ = true;
    askedAt_ = now_;
  }
  pointerShown_ = pointer;
}

void ScreenshotPlayer::act(ScriptedHost& host) {
  switch (view_) {
    case View::title:
      if (settled() && !shot(Moment::title).taken) {
        if (!textPrinted(host.frame(), kPromptRow, kPromptColumn,
                         static_cast<int>(kContinuePrompt.size())) ||
            !textPrinted(host.frame(), kBannerRow, kBannerColumn,
                         static_cast<int>(kProductBanner.size()))) {
          giveUp(host, "the title picture settled without its prompt and banner");
          return;
        }
        take(Moment::title, host);
      }
      pressWhenDue(host, std::string(kAnyKey));
      break;
    case View::credits:
      pressWhenDue(host, std::string(kAnyKey));
      break;
    case View::reg:
      // Its wait begins once the continue prompt is printed over it.
      if (textPrinted(host.frame(), kPromptRow, kPromptColumn,
                      static_cast<int>(kContinuePrompt.size()))) {
        pressWhenDue(host, std::string(kAnyKey));
      }
      break;
    case View::iconChoice:
      moveMouseOnce(host, kHover);
      if (settled() && !shot(Moment::icons).taken &&
          screen_watch::pointerAt(references_, host.frame(), kHover)) {
        take(Moment::icons, host);
      }
      if (shot(Moment::icons).taken) {
        pressWhenDue(host, std::to_string(kIcon));
      }
      break;
    case View::levelChoice:
      moveMouseOnce(host, kRest);
      pressWhenDue(host, std::to_string(kLevel));
      break;
    case View::playField:
      answer(host);
      break;
    case View::win:
      if (settled() && !shot(Moment::win).taken) {
        if (!textPrinted(host.frame(), kPromptRow, kPromptColumn,
                         static_cast<int>(kContinuePrompt.size()))) {
          giveUp(host, "the win picture settled without its prompt");
          return;
        }
        take(Moment::win, host);
        host.pressKey(std::string(1, kEscape));
      }
      break;
    case View::gameOver:
    case View::timeout:
      giveUp(host, "the game was lost instead of won");
      break;
    case View::unknown:
      break;
  }
}

void ScreenshotPlayer::answer(ScriptedHost& host) {
  if (!askPending_ || now_ - askedAt_ < kReaction) {
    return;
  }
  askPending_ = false;
  if (asks_ >= demo_.size()) {
    giveUp(host, "a pad was asked for that no demonstration showed");
    return;
  }
  repeating_ = true;
  screen_watch::pressDigit(host, demo_[asks_]);
  ++asks_;
}

bool ScreenshotPlayer::settled() const {
  return now_ - lastPresentAt_ >= kSettledTime;
}

int ScreenshotPlayer::litPad(const Pixels& frame) const {
  for (int pad = 1; pad <= screen_watch::kPadCount; ++pad) {
    if (screen_watch::padLit(references_, frame, pad, kIcon)) {
      return pad;
    }
  }
  return 0;
}

bool ScreenshotPlayer::textPrinted(const Pixels& frame, int row, int column, int columns) const {
  return references_.changedShare(frame, view_, screen_watch::textArea(row, column, columns)) > 0;
}

void ScreenshotPlayer::take(Moment moment, const ScriptedHost& host) {
  (*shots_)[static_cast<std::size_t>(moment)] = {host.frame(), host.framePalette(), true};
}

void ScreenshotPlayer::pressWhenDue(ScriptedHost& host, const std::string& key) {
  const bool reacted = now_ - lastPresentAt_ >= kReaction;
  if (reacted && (!keyPressed_ || now_ - keyPressedAt_ >= kRepressTime)) {
    host.pressKey(key);
    keyPressed_ = true;
    keyPressedAt_ = now_;
  }
}

void ScreenshotPlayer::moveMouseOnce(ScriptedHost& host, screen_watch::Point at) {
  if (!mouseMoved_) {
    screen_watch::restAt(host, at);
    mouseMoved_ = true;
  }
}

void ScreenshotPlayer::giveUp(ScriptedHost& host, std::string why) {
  if (trouble_.empty()) {
    trouble_ = std::move(why);
  }
  host.requestQuit();
}

}  // namespace pathsong::screenshots

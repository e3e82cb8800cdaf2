// blind_player.cpp -- a player who plays by the announcements and the tones alone.
#include "blind_player.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace pathsong::testing {

namespace {

// What the player listens for, written out as the player hears it.
constexpr std::string_view kPrompt = "Press Any Key Or Left Mouse Button To Continue";
constexpr std::string_view kIconChoice = "Choose your flash icon.";
constexpr std::string_view kLocked = "is locked.";
constexpr std::string_view kLevelChoice = "Choose a level.";
constexpr std::string_view kTurn = "Turn ";
constexpr std::string_view kYourTurn = "Your turn.";
constexpr std::string_view kWin = "You win!";
constexpr std::string_view kGameOver = "Game over.";
constexpr std::string_view kTimeout = "Timeout!";
constexpr std::string_view kTitle = "Pathsong  version";

// A person's pause before acting on what was said, and after the own answer's tone ends
// before the next answer (the game takes half a unit and a key flush meanwhile).
constexpr Nanos kReaction = 300'000'000;
constexpr Nanos kAfterOwnTone = 900'000'000;
constexpr double kHertzPerPad = 500.0;

bool says(const AnnouncementRecord& said, std::string_view words) {
  return said.words.find(words) != std::string::npos;
}

int padOfTone(const ToneRecord& tone) {
  const double pad = tone.hertz / kHertzPerPad;
  const double rounded = std::round(pad);
  // Only the six pads' tones are pads; the low beep is not.
  return std::abs(pad - rounded) < 0.01 && rounded >= 1 && rounded <= 6 ? static_cast<int>(rounded)
                                                                        : 0;
}

}  // namespace

void BlindPlayer::operator()(ScriptedHost& host) {
  now_ = host.monotonicNow();
  const auto& heard = host.announcements();
  while (heardCount_ < heard.size()) {
    hear(host, heard[heardCount_++]);
  }
  followOwnTones(host);
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->at <= now_) {
      host.pressKey(it->key);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
}

void BlindPlayer::press(ScriptedHost& /*host*/, std::string key, Nanos when) {
  pending_.push_back({when, std::move(key)});
}

void BlindPlayer::hear(ScriptedHost& host, const AnnouncementRecord& said) {
  if (says(said, kTitle)) {
    games_.emplace_back();
  }
  if (games_.empty()) {
    return;
  }
  BlindGame& game = games_.back();
  game.heard.push_back(said);
  const Nanos soon = said.time + kReaction;
  if (says(said, kWin) || says(said, kGameOver) || says(said, kTimeout)) {
    game.end = said.words;
    listening_ = false;
    awaitingOwnTone_ = false;
  }
  if (says(said, kPrompt)) {
    // The game after the last plan ends the run at its title.
    press(host, planned() ? " " : "\x1b", soon);
    return;
  }
  if (!planned()) {
    return;
  }
  if (says(said, kIconChoice)) {
    press(host, std::to_string(plan().refusedIcon != 0 ? plan().refusedIcon : plan().icon), soon);
  } else if (says(said, kLocked)) {
    press(host, std::to_string(plan().icon), soon);
  } else if (says(said, kLevelChoice)) {
    press(host, std::to_string(plan().level), soon);
  } else if (said.words.starts_with(kTurn)) {
    listening_ = true;
    turnSaidAt_ = said.time;
    demo_.clear();
    step_ = 0;
    slowDone_ = false;
  } else if (says(said, kYourTurn)) {
    if (listening_) {
      listening_ = false;
      game.demos.push_back(demo_);
      answerNext(host, soon);
    } else {
      // Said again: the player was silent, or its answer came before the game listened
      // and was thrown away. An answer about to be given is given once.
      ++game.reminders;
      if (pending_.empty()) {
        awaitingOwnTone_ = false;
        answerNext(host, soon);
      }
    }
  }
}

void BlindPlayer::answerNext(ScriptedHost& host, Nanos when) {
  BlindGame& game = games_.back();
  const int turn = static_cast<int>(game.demos.size()) - 1;
  const bool slipping = plan().slipTurn == turn;
  if (step_ >= demo_.size()) {
    return;
  }
  if (slipping && plan().slip == BlindSlip::silence) {
    return;
  }
  int pad = demo_[step_];
  if (slipping && plan().slip == BlindSlip::wrongPad && step_ == 0) {
    pad = pad % 6 + 1;
  }
  press(host, std::to_string(pad), when);
  game.answers.push_back(pad);
  game.answeredAt.push_back(when);
  pressedAt_ = when;
  awaitingOwnTone_ = true;
}

void BlindPlayer::followOwnTones(ScriptedHost& host) {
  const auto& tones = host.tones();
  for (; tonesSeen_ < tones.size(); ++tonesSeen_) {
    const ToneRecord& tone = tones[tonesSeen_];
    const int pad = padOfTone(tone);
    if (listening_) {
      if (pad != 0 && tone.start >= turnSaidAt_) {
        demo_.push_back(pad);
      }
      continue;
    }
    if (!awaitingOwnTone_ || pad == 0 || tone.start < pressedAt_) {
      continue;
    }
    // The answer's own tone: the next step follows its end after a pause.
    awaitingOwnTone_ = false;
    ++step_;
    const auto end = tone.start + static_cast<Nanos>(tone.seconds * kNanosPerSecond);
    const BlindGame& game = games_.back();
    const int turn = static_cast<int>(game.demos.size()) - 1;
    if (plan().slip == BlindSlip::slow && plan().slipTurn == turn && step_ == 1 && !slowDone_) {
      slowDone_ = true;
      continue;  // silent now, until the game says "Your turn." again
    }
    answerNext(host, end + kAfterOwnTone);
  }
}

}  // namespace pathsong::testing

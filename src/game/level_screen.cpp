// level_screen.cpp -- the level choice screen: shows its picture, sets level and goalLength.
#include <array>
#include <string>
#include <string_view>

#include "game/choice_screens.h"
#include "input/selection_screens.h"
#include "pictures/show_picture.h"
#include "run/run.h"

namespace pathsong {

namespace {

// Where the chosen digit shows on the level picture.
constexpr int kLevelDigitRow = 9;
constexpr int kLevelDigitColumn = 38;

// Delay units the chosen digit stays on the screen.
constexpr int kLevelShownUnits = 2;

// Sequence length to win for levels 1, 2 and 3.
constexpr std::array<int, 3> kGoalLengths{4, 6, 8};

// The levels' names as the picture shows them beside their keys.
constexpr std::array<std::string_view, 3> kLevelNames{"Easy", "Steady", "Master"};

// The screen in words: each level's key, name and goal length.
void sayLevelChoice(Run& run) {
  std::string words = "Choose a level. How many pads must you repeat to win?";
  for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
    words.append(" ").append(std::to_string(i + 1)).append(", ").append(kLevelNames[i]);
    words.append(": ").append(std::to_string(kGoalLengths[i])).append(" pads.");
  }
  words += " Click a bright bar or press 1, 2 or 3. Each round adds one pad to the sequence.";
  run.platform.announce(words);
}

}  // namespace

void levelScreen(Run& run) {
  run.platform.screen().clearScreen();
  run.game.pictureName = "level.pic";
  showPicture(run);
  sayLevelChoice(run);
  run.pointer.pointerDrawn = 0;
  levelButtons(run);
  run.game.choice = lowerCase(run.game.choice);
  run.game.level = static_cast<int>(numericValue(run.game.choice));
  Screen& screen = run.platform.screen();
  screen.moveCursor(kLevelDigitRow, kLevelDigitColumn);
  screen.printString(run.game.choice, LineEnd::no);
  run.platform.announce(std::string("Chosen level: ").append(run.game.choice).append("."));
  run.platform.waitUnits(kLevelShownUnits);
  // The buttons return only "1", "2" or "3", so the level indexes the table.
  run.game.goalLength = kGoalLengths[run.game.level - 1];
}

}  // namespace pathsong

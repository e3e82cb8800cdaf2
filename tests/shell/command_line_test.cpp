// command_line_test.cpp -- the program's options: what each asks for and what is refused.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pathsong {
namespace {

// Feeds argument lists to parseCommandLine and checks what comes back: the action, the choices in
// its settings and the argument it refused. Parsed lines also go on to refusalText, and hand-built
// ones to answerWithoutPlaying, so parsing, wording and status are each pinned. The lists hold no
// program name; their first entry is already an option. This helper puts each argument in
// brackets, as in [--volume][40], so that an empty one still shows as [] when a row fails.
std::string shown(const std::vector<const char*>& arguments) {
  std::string text;
  for (const char* a : arguments) {
    text += std::string("[") + a + "]";
  }
  return text;
}

TEST(CommandLine, EachArgumentListGivesItsAction) {
  struct Case {
    std::vector<const char*> arguments;
    CommandLineAction action;
    // Checked for refused lines too: in --fullscreen x y the option before the refused x still
    // counts.
    WindowStart start;
    std::string refused;
  };
  // Of two window options the last wins. Help or version wins over an unknown option on either
  // side of it, and of two unknown arguments the first is reported. The empty argument is refused
  // with an empty text, so only the action tells that row from a playing one.
  const Case cases[] = {
      {{}, CommandLineAction::play, WindowStart::window, ""},
      {{"--fullscreen"}, CommandLineAction::play, WindowStart::fullScreen, ""},
      {{"--window"}, CommandLineAction::play, WindowStart::window, ""},
      {{"--fullscreen", "--window"}, CommandLineAction::play, WindowStart::window, ""},
      {{"--window", "--fullscreen"}, CommandLineAction::play, WindowStart::fullScreen, ""},
      {{"--help"}, CommandLineAction::showHelp, WindowStart::window, ""},
      {{"-h"}, CommandLineAction::showHelp, WindowStart::window, ""},
      {{"--version"}, CommandLineAction::showVersion, WindowStart::window, ""},
      {{"--bogus", "--help"}, CommandLineAction::showHelp, WindowStart::window, ""},
      {{"--version", "--bogus"}, CommandLineAction::showVersion, WindowStart::window, ""},
      {{"--bogus"}, CommandLineAction::refuse, WindowStart::window, "--bogus"},
      {{"-f"}, CommandLineAction::refuse, WindowStart::window, "-f"},
      {{"assets"}, CommandLineAction::refuse, WindowStart::window, "assets"},
      {{"--fullscreen", "x", "y"}, CommandLineAction::refuse, WindowStart::fullScreen, "x"},
      {{"--FULLSCREEN"}, CommandLineAction::refuse, WindowStart::window, "--FULLSCREEN"},
      {{""}, CommandLineAction::refuse, WindowStart::window, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments));
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    // An unset choice counts as a window here, so no arguments and --window look alike; the next
    // test tells them apart.
    EXPECT_EQ(line.settings.fullScreen.value_or(false), c.start == WindowStart::fullScreen);
    EXPECT_EQ(line.refused, c.refused);
  }
}

TEST(CommandLine, SoundAndWindowOptionsChooseForThisRunOnly) {
  struct Case {
    std::vector<const char*> arguments;
    // An empty optional means the command line did not choose, which is not the same as choosing 0
    // or false: --volume=0 must give 0, and --window must give false.
    std::optional<int> volume;
    std::optional<bool> muted;
    std::optional<bool> fullScreen;
    std::string refused;  // a volume it does not take, when it refuses
    // Needed beside the text, since --volume= is refused with an empty one.
    bool refuses;
    // Defaulted so that rows without a speech option can leave it out.
    std::optional<bool> speak = std::nullopt;
  };
  // --volume takes the next argument whatever it looks like: in --volume --mute the value refused
  // is --mute, and muted stays unset.
  const Case cases[] = {
      {{}, {}, {}, {}, "", false},
      {{"--volume", "40"}, 40, {}, {}, "", false},
      {{"--volume=0"}, 0, {}, {}, "", false},
      {{"--volume", "100", "--mute"}, 100, true, {}, "", false},
      {{"--volume", "30", "--volume=70"}, 70, {}, {}, "", false},
      {{"--window"}, {}, {}, false, "", false},
      {{"--mute", "--fullscreen"}, {}, true, true, "", false},
      {{"--volume", "101"}, {}, {}, {}, "101", true},
      {{"--volume", "-1"}, {}, {}, {}, "-1", true},
      {{"--volume", "5x"}, {}, {}, {}, "5x", true},
      {{"--volume="}, {}, {}, {}, "", true},
      {{"--volume"}, {}, {}, {}, "", true},
      {{"--volume", "--mute"}, {}, {}, {}, "--mute", true},
      {{"--speak"}, {}, {}, {}, "", false, true},
      {{"--no-speak"}, {}, {}, {}, "", false, false},
      {{"--speak", "--mute", "--no-speak"}, {}, true, {}, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments));
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.refuses ? CommandLineAction::refuse : CommandLineAction::play);
    // Each refusal in this table concerns the value of --volume, so the two flags must agree.
    EXPECT_EQ(line.refusedValue, c.refuses);
    EXPECT_EQ(line.refused, c.refused);
    // A refused 101 leaves the volume unset; it is not lowered to 100.
    EXPECT_EQ(line.settings.volume, c.volume);
    EXPECT_EQ(line.settings.muted, c.muted);
    EXPECT_EQ(line.settings.fullScreen, c.fullScreen);
    EXPECT_EQ(line.settings.speak, c.speak);
  }
}

TEST(CommandLine, ARefusalSaysWhatWasWrong) {
  const struct {
    std::vector<const char*> arguments;
    const char* told;
  } cases[] = {
      {{"--volume"}, "pathsong: --volume needs a value, a whole number from 0 to 100"},
      {{"--mute", "--volume"}, "pathsong: --volume needs a value, a whole number from 0 to 100"},
      {{"--volume="}, "pathsong: --volume takes a whole number from 0 to 100, not ''"},
      {{"--volume", "loud"}, "pathsong: --volume takes a whole number from 0 to 100, not 'loud'"},
      {{"--volume", "--mute"},
       "pathsong: --volume takes a whole number from 0 to 100, not '--mute'"},
      {{"-x", "--volume"}, "pathsong: unknown option '-x'"},
      {{"--\x1b[2J"}, "pathsong: unknown option '--\\x1b[2J'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.arguments));
    EXPECT_EQ(refusalText(parseCommandLine(c.arguments), "pathsong"), c.told);
  }
}

TEST(CommandLine, PlayingAnswersNothingAndTheOthersTheirStatus) {
  // A default CommandLine asks to play, and no status at all means carry on, unlike 0, which is an
  // answer.
  EXPECT_EQ(answerWithoutPlaying({}, "pathsong", "1.0.0"), std::nullopt);
  // Built by hand so that these checks do not depend on the parser; the other fields keep their
  // defaults.
  const auto lineOf = [](CommandLineAction action, std::string refused) {
    CommandLine line;
    line.action = action;
    line.refused = std::move(refused);
    return line;
  };
  EXPECT_EQ(answerWithoutPlaying(lineOf(CommandLineAction::showVersion, ""), "pathsong", "1.0.0"),
            0);
  EXPECT_EQ(answerWithoutPlaying(lineOf(CommandLineAction::showHelp, ""), "pathsong", "1.0.0"), 0);
  EXPECT_EQ(answerWithoutPlaying(lineOf(CommandLineAction::refuse, "-x"), "pathsong", "1.0.0"),
            2);  // the usual status of a command given options it does not take
  EXPECT_EQ(versionText("1.0.0"), "pathsong 1.0.0\n");
  const std::string usage = usageText("pathsong");
  // Only these pieces are searched for, so the help's wording and order may change freely. Ctrl+S
  // is no option, but the help must mention it too.
  for (const char* option : {"--fullscreen", "--window", "--volume N", "--mute", "--speak",
                             "--no-speak", "Ctrl+S", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace pathsong

// command_line_test.cpp -- the program's options: what each asks for and what is refused.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace pathsong {
namespace {

// Pins how options combine. Of --fullscreen and --window the later one wins, so {"--fullscreen",
// "--window"} expects a window. A help or version request wins over an unknown argument on either
// side of it: {"--bogus", "--help"} expects showHelp with nothing refused.
TEST(CommandLine, EachArgumentListGivesItsAction) {
  struct Case {
    std::vector<const char*> arguments;
    CommandLineAction action;
    WindowStart start;
    // The first argument not taken: "x" for {"--fullscreen", "x", "y"}. It is empty both when
    // nothing is refused and when the refused argument is itself empty, so only the action tells
    // these apart.
    std::string refused;
  };
  // The lists leave out the program's own name, so the empty one stands for a plain start.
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
    std::string shown;
    for (const char* a : c.arguments) {
      // The brackets make an empty argument visible in a failure: {""} shows as [] and an empty
      // list as nothing.
      shown += std::string("[") + a + "]";
    }
    SCOPED_TRACE(shown);
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.windowStart, c.start);
    EXPECT_EQ(line.refused, c.refused);
  }
}

// A status means the program ends with it, and nullopt means play. Status 0 is still a value, so a
// caller must test for presence, not for nonzero.
TEST(CommandLine, PlayingAnswersNothingAndTheOthersTheirStatus) {
  EXPECT_EQ(answerWithoutPlaying({}, "pathsong", "1.0.0"), std::nullopt);
  EXPECT_EQ(answerWithoutPlaying({CommandLineAction::showVersion, WindowStart::window, ""},
                                 "pathsong", "1.0.0"),
            0);
  EXPECT_EQ(answerWithoutPlaying({CommandLineAction::showHelp, WindowStart::window, ""}, "pathsong",
                                 "1.0.0"),
            0);
  EXPECT_EQ(answerWithoutPlaying({CommandLineAction::refuse, WindowStart::window, "-x"}, "pathsong",
                                 "1.0.0"),
            2);  // the usual status of a command given options it does not take
  EXPECT_EQ(versionText("1.0.0"), "pathsong 1.0.0\n");
  const std::string usage = usageText("pathsong");
  // Only the long spellings are looked for; -h is not checked here.
  for (const char* option : {"--fullscreen", "--window", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace pathsong

// command_line.h -- the program's few options: help, version, the window and the sound.
//
// The game itself takes no input from the command line; these choose only how the platform
// presents it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/settings.h"

namespace pathsong {

// How the window first appears; Alt+Enter still toggles it afterwards.
enum class WindowStart { window, fullScreen };

enum class CommandLineAction { play, showHelp, showVersion, refuse };

struct CommandLine {
  CommandLineAction action = CommandLineAction::play;
  std::string refused;  // the argument that was not understood, for the refuse action
  // What the options chose of the remembered settings (--volume, --mute and the window's
  // start), for this run only.
  SettingsChoice settings;
  bool refusedValue = false;  // `refused` is a value --volume does not take
  bool valueMissing = false;  // --volume came last, with no value after it
};

inline constexpr int kUsageExitStatus = 2;

// Reads the arguments after the program's name. Help and version win over everything else;
// of --fullscreen and --window the last one counts, as of several --volume; a volume is a
// whole number from 0 to 100 (--volume N or --volume=N); anything else is refused.
CommandLine parseCommandLine(std::span<const char* const> arguments);

// The usage text (several lines, ending in a line end) and the version line.
std::string usageText(std::string_view programName);
std::string versionText(std::string_view version);

// The line (without its line end) that says why the command line was refused.
std::string refusalText(const CommandLine& line, std::string_view programName);

// For the help, the version and a refusal: prints the text (the refusal's usage on stderr)
// and gives the exit status. Nothing for the play action.
std::optional<int> answerWithoutPlaying(const CommandLine& line, std::string_view programName,
                                        std::string_view version);

}  // namespace pathsong

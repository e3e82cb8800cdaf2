// command_line.cpp -- reading the program's options and the texts it prints for them.
#include "platform/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/terminal_text.h"

namespace pathsong {

// Turns the program's arguments into one action and carries out those that end the run before
// play. parseCommandLine only records the choice; answerWithoutPlaying then prints the help,
// version or refusal and gives an exit status, or nullopt when the game should start. Help and
// version return at once and so win over a refusal found earlier, while the last of --fullscreen
// and --window decides the window.
CommandLine parseCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  for (const char* raw : arguments) {
    // A null pointer is read as an empty argument, which matches no option and is refused.
    const std::string_view argument = raw != nullptr ? raw : "";
    if (argument == "--help" || argument == "-h") {
      return {CommandLineAction::showHelp, line.windowStart, {}};
    }
    if (argument == "--version") {
      return {CommandLineAction::showVersion, line.windowStart, {}};
    }
    if (argument == "--fullscreen") {
      line.windowStart = WindowStart::fullScreen;
    } else if (argument == "--window") {
      line.windowStart = WindowStart::window;
    } else if (line.action != CommandLineAction::refuse) {
      // Only the first unknown option is kept: `--foo --bar` is refused for --foo. The loop still
      // goes on, since a later --help takes over.
      line.action = CommandLineAction::refuse;
      line.refused = argument;
    }
  }
  // A later --help or --version has already returned; a refusal stands otherwise.
  return line;
}

std::string usageText(std::string_view programName) {
  const std::string name(programName);
  return "usage: " + name +
         " [--fullscreen | --window]\n"
         "       " +
         name +
         " --help | --version\n"
         "Pathsong: watch the pads light up and sing, then repeat the sequence.\n"
         "  --fullscreen  start in full screen (Alt+Enter switches back)\n"
         "  --window      start in a window (the default)\n"
         "  --help        show this help and leave\n"
         "  --version     show the version and leave\n";
}

std::string versionText(std::string_view version) {
  return "pathsong " + std::string(version) + "\n";
}

namespace {

constexpr int kWriteFailedStatus = 1;

// Help or version on standard output. Output that cannot be written (a full disk, a closed
// pipe) is a failure, told on stderr, not a success.
int printAnswer(const std::string& text, std::string_view programName) {
  // fputs may only fill the buffer, so a full disk can first show at the flush; without it the
  // failure would pass as status 0.
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) {
    return 0;
  }
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n",
               static_cast<int>(programName.size()), programName.data(), std::strerror(errno));
  return kWriteFailedStatus;
}

}  // namespace

std::optional<int> answerWithoutPlaying(const CommandLine& line, std::string_view programName,
                                        std::string_view version) {
  switch (line.action) {
    case CommandLineAction::play:
      return std::nullopt;
    case CommandLineAction::showHelp:
      return printAnswer(usageText(programName), programName);
    case CommandLineAction::showVersion:
      return printAnswer(versionText(version), programName);
    case CommandLineAction::refuse:
      break;
  }
  std::fprintf(stderr, "%.*s: unknown option '%s'\n", static_cast<int>(programName.size()),
               programName.data(), terminalText(line.refused).c_str());
  // A refusal prints its usage on stderr, keeping standard output for help that was asked for.
  std::fputs(usageText(programName).c_str(), stderr);
  return kUsageExitStatus;
}

}  // namespace pathsong

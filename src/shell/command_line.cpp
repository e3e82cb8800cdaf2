// command_line.cpp -- reading the program's options and the texts it prints for them.
#include "shell/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/terminal_text.h"

namespace pathsong {

namespace {

// Both spellings rest on this name: it is compared whole for "--volume N", and its length finds
// where the value starts in "--volume=N".
constexpr std::string_view kVolumeOption = "--volume";

// The first refusal stands: `argument`, a value for --volume or not, or no value at all.
void refuse(CommandLine& line, std::string_view argument, bool value, bool missing = false) {
  // Parsing goes on after a refusal, so later mistakes do arrive here; with "--foo --volume=200"
  // the message names --foo.
  if (line.action != CommandLineAction::refuse) {
    line.action = CommandLineAction::refuse;
    line.refused = argument;
    line.refusedValue = value;
    line.valueMissing = missing;
  }
}

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // A string_view must not be built from a null pointer, so a null entry becomes empty text,
    // which matches no option and ends up refused.
    const std::string_view argument = arguments[i] != nullptr ? arguments[i] : "";
    if (argument == "--help" || argument == "-h") {
      // Returning a fresh CommandLine drops any refusal noted earlier, so "--foo --help" still
      // shows the help. The settings gathered so far go along.
      return {CommandLineAction::showHelp, {}, line.settings};
    }
    if (argument == "--version") {
      return {CommandLineAction::showVersion, {}, line.settings};
    }
    if (argument == "--fullscreen") {
      line.settings.fullScreen = true;
    } else if (argument == "--window") {
      line.settings.fullScreen = false;
    } else if (argument == "--mute") {
      line.settings.muted = true;
    } else if (argument == "--speak") {
      line.settings.speak = true;
    } else if (argument == "--no-speak") {
      line.settings.speak = false;
    } else if (argument == kVolumeOption || argument.starts_with("--volume=")) {
      // The value follows, as the next argument or after the equals sign.
      std::string_view value;
      // This must be tested before the next argument is read, since i + 1 would lie past the end
      // of the span.
      if (argument == kVolumeOption && i + 1 == arguments.size()) {
        refuse(line, "", true, true);
        continue;
      }
      if (argument == kVolumeOption) {
        // Advancing i consumes the value, so the loop does not meet the 40 of "--volume 40" again
        // as an option of its own.
        value = arguments[i + 1] != nullptr ? arguments[++i] : "";
      } else {
        // The name is 8 characters long and the 1 skips the equals sign: "--volume=40" gives "40".
        // A bare "--volume=" is 9 long, so the result is empty, still within substr's range.
        value = argument.substr(kVolumeOption.size() + 1);
      }
      if (const auto volume = volumeFrom(value)) {
        // A later valid volume replaces an earlier one, but it does not lift a refusal already
        // recorded.
        line.settings.volume = volume;
      } else {
        refuse(line, value, true);
      }
    } else {
      refuse(line, argument, false);
    }
  }
  // A later --help or --version has already returned; a refusal stands otherwise.
  return line;
}

std::string usageText(std::string_view programName) {
  const std::string name(programName);
  // The limits 0 and 100 and the step of 10 are plain text here, so changing kMinVolume or
  // kMaxVolume leaves this wording as it was.
  return "usage: " + name +
         " [--fullscreen | --window] [--volume N] [--mute]\n"
         "       " +
         name +
         " [--speak | --no-speak]\n"
         "       " +
         name +
         " --help | --version\n"
         "Pathsong: watch the pads light up and sing, then repeat the sequence.\n"
         "  --fullscreen  start in full screen (Alt+Enter switches back)\n"
         "  --window      start in a window\n"
         "  --volume N    play the tones at volume N, 0 to 100, for this run\n"
         "                (Ctrl+Minus and Ctrl+Plus change it in steps of 10)\n"
         "  --mute        start with the sound off, for this run (Ctrl+M toggles it)\n"
         "  --speak       say every screen aloud through speech-dispatcher, for this run\n"
         "                (Ctrl+S toggles speech and says so)\n"
         "  --no-speak    start without speech, for this run\n"
         "  --help        show this help and leave\n"
         "  --version     show the version and leave\n"
         "The volume, the mute, full screen and speech are remembered in\n"
         "$XDG_CONFIG_HOME/pathsong/settings (else ~/.config/pathsong/settings).\n";
}

std::string versionText(std::string_view version) {
  return "pathsong " + std::string(version) + "\n";
}

std::string refusalText(const CommandLine& line, std::string_view programName) {
  const std::string name(programName);
  // This comes first because a missing value sets refusedValue as well; the other way round, the
  // message would quote an empty value.
  if (line.valueMissing) {
    return name + ": --volume needs a value, a whole number from 0 to 100";
  }
  if (line.refusedValue) {
    return name + ": --volume takes a whole number from 0 to 100, not '" +
           terminalText(line.refused) + "'";
  }
  return name + ": unknown option '" + terminalText(line.refused) + "'";
}

namespace {

constexpr int kWriteFailedStatus = 1;

// Help or version on standard output. Output that cannot be written (a full disk, a closed
// pipe) is a failure, told on stderr, not a success.
int printAnswer(const std::string& text, std::string_view programName) {
  // fputs may only fill the buffer, so a full disk can first show itself at the flush. Success
  // needs both.
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) {
    return 0;
  }
  // The precision bounds the print, as a string_view need not end in a null character.
  std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n",
               static_cast<int>(programName.size()), programName.data(), std::strerror(errno));
  return kWriteFailedStatus;
}

}  // namespace

std::optional<int> answerWithoutPlaying(const CommandLine& line, std::string_view programName,
                                        std::string_view version) {
  switch (line.action) {
    case CommandLineAction::play:
      // No value means play on. Help gives a status of 0, so a caller has to test for presence,
      // not for zero.
      return std::nullopt;
    case CommandLineAction::showHelp:
      return printAnswer(usageText(programName), programName);
    case CommandLineAction::showVersion:
      return printAnswer(versionText(version), programName);
    case CommandLineAction::refuse:
      break;
  }
  // The reason is printed before the usage, both on stderr, so standard output stays empty on a
  // refusal.
  std::fprintf(stderr, "%s\n", refusalText(line, programName).c_str());
  std::fputs(usageText(programName).c_str(), stderr);
  return kUsageExitStatus;
}

}  // namespace pathsong

// data_file_check.h -- the start-up check that the picture files are present and unaltered.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pathsong {

struct Run;

// One picture file of the check and the exact length it is delivered with.
struct CheckedFile {
  std::string_view name;
  std::uint32_t length;
};

// The eight checked files in the order the check takes them; "reg.pic" is not among them.
// The lengths are those of the files in assets/ and change whenever the art is redrawn.
inline constexpr std::array<CheckedFile, 8> kCheckedFiles{{
    {"titled.pic", 13339},
    {"choosed.pic", 16816},
    {"playfld.pic", 15798},
    {"level.pic", 11686},
    {"credits.pic", 12699},
    {"gameover.pic", 12085},
    {"timeout.pic", 9808},
    {"win.pic", 9890},
}};

// The error text, each line printed with a line end.
inline constexpr std::array<std::string_view, 9> kDataFileErrorText{
    "",
    "",
    " *** ERROR ***",
    "Pathsong Is Missing A File Or One Of the Files Have Been Altered!",
    "",
    "You MUST Start Pathsong FROM WITHIN ITS OWN DIRECTORY !",
    "Please Reinstall the distribution disk again If This Error Occours!",
    "Pathsong Has Been Terminated !",
    "Press any Key To Exit !",
};

// Returns only when all eight checked files in the current folder have their delivered
// lengths, compared in full. A missing file is created empty (and so fails the check); a
// name that is no regular file (a FIFO, a device, a directory) fails it unread; a file that
// cannot be opened or created ends the program with the fatal error report. Any other
// failure prints the error text, waits for a key or a click and ends the program with status
// failure.
void DataFileCheck(Run& run);

}  // namespace pathsong

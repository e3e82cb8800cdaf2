// main.cpp -- the picture generator: writes the nine pictures into the folder it is given.
//
//   pathsong-picture-gen FOLDER [--preview]
//
// With --preview a PPM of each picture, in the colours the screen shows, is written beside it.
#include <iostream>
#include <string_view>

#include "pictures.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--preview")) {
    std::cerr << "usage: pathsong-picture-gen FOLDER [--preview]\n";
    return 2;
  }
  const auto preview = argc == 3 ? pathsong::art::Preview::yes : pathsong::art::Preview::no;
  return pathsong::art::writePictures(argv[1], preview) ? 0 : 1;
}

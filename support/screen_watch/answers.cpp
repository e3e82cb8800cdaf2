// answers.cpp -- keys and mouse moves given to the scripted host.
#include "screen_watch/answers.h"

#include <string>

namespace pathsong::screen_watch {

void pressDigit(ScriptedHost& host, int digit) {
  host.pressKey(std::string(1, static_cast<char>('0' + digit)));
}

void holdAt(ScriptedHost& host, Point at) {
  host.setMouse(at.x, at.y, true);
}

void restAt(ScriptedHost& host, Point at) {
  host.setMouse(at.x, at.y);
}

}  // namespace pathsong::screen_watch

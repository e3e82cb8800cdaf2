// answers.h -- a scripted player's answers: a key, or a click held and let go.
#pragma once

#include "hosts/scripted/scripted_host.h"
#include "screen_watch/field.h"

namespace pathsong::screen_watch {

enum class Answer { byKey, byClick };

// Presses the key of the digit 0 to 9.
void pressDigit(ScriptedHost& host, int digit);
// Moves the mouse to `at` with the left button held down.
void holdAt(ScriptedHost& host, Point at);
// Moves the mouse to `at` with no button held.
void restAt(ScriptedHost& host, Point at);

}  // namespace pathsong::screen_watch

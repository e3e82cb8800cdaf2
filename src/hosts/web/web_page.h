// web_page.h -- the page's functions the web backend calls (web_library.js).
#pragma once

extern "C" {
void pathsong_sleep(double milliseconds);
void pathsong_wake();
void pathsong_present(const unsigned char* rgba);
void pathsong_graphics(int on);
void pathsong_hide_cursor();
void pathsong_tone_start(double hertz, double seconds);
void pathsong_tone_stop();
void pathsong_sound_key(int key);
void pathsong_toggle_full_screen();
// 1 while keys are the game's: the canvas or nothing else on the page has the focus.
int pathsong_game_has_focus();
void pathsong_to_screen(double clientX, double clientY, int* x, int* y);
void pathsong_ended(int failed);
void pathsong_begun();
void pathsong_watch_visibility(void (*callback)(void* data, int shown), void* data);
}

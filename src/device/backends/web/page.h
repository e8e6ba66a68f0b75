// The page's side of the browser backend, written in JavaScript (page.js): the canvas, the
// input listeners and their queue, WebAudio and the idle wait. Backend types stay here.
#pragma once

#include <cstdint>

extern "C" {

// Milliseconds since the page's time origin (performance.now()), with fractions.
double oraculix_page_now();

// Waits until an input event arrives or, when timeoutMs is not negative, that many
// milliseconds have passed; returns at once when input is already waiting. The program is
// suspended meanwhile (Asyncify) and the browser runs on.
void oraculix_page_idle_wait(double timeoutMs);

// Shows the canvas for a screen of width x height device pixels and starts taking input.
// 0 when the page has no canvas to draw on (said on the console).
int oraculix_page_open_window(const char* titleUtf8, int width, int height);
// Takes the canvas away and shows the line that asks for a tap to start again.
void oraculix_page_close_window();
void oraculix_page_raise_window();

// Puts the text in the page's live region (#said), which a screen reader says; nothing
// without one.
void oraculix_page_announce(const char* textUtf8);

// Takes the oldest input event into kind, x, y and key (InputEvent's fields, kind as its
// enumerator's value); 0 when none waits.
int oraculix_page_poll_event(std::int32_t* fields);

// Puts width x height RGBA pixels at (x, y) of the canvas.
void oraculix_page_put_pixels(const std::uint8_t* rgba, int x, int y, int width, int height);

// Plays the WAV bytes through WebAudio, replacing the sound playing; name identifies the
// file, whose decoded samples are kept. 0 when the page has no sound.
int oraculix_page_play_wave(const char* nameUtf8, const std::uint8_t* bytes, int length);

}  // extern "C"

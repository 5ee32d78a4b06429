#pragma once
// Turns key presses and typed text into the characters that the game reads,
// in the classic PC manner: a key with a character gives it; a key without one
// gives 0 followed by its scan code. Pure code, no window.
#include <cstdint>

// The keys that give characters on key-down alone (they produce no text).
enum class NamedKey {
  Other, Escape, Enter, Backspace, Tab,
  Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

constexpr int MaxKeyChars = 2;

// Characters for a key-down. `letter` is the key's lower-case letter ('a'..'z')
// or 0; with `ctrl` held a letter gives its control character (Ctrl+A is 1).
// Returns how many characters were written to out (0, 1 or 2).
int TranslateKeyDown(NamedKey key, char letter, bool ctrl, uint8_t out[MaxKeyChars]);
// Characters for one text-input event (UTF-8). Code points 1 to 255 give one
// character each (Latin-1); others are dropped. Returns how many were written,
// at most outSize.
int TranslateText(const char* utf8, uint8_t* out, int outSize);

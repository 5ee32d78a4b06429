#pragma once
// The graphics window and its input, as the game sees them: BGI-style drawing
// calls on one 640 x 480, 16-colour window, and polled mouse and keyboard state.
// The polls take in the window's events as they look; every call here returns
// at once except ReadKeyChar, which waits for a character.
#include <cstdint>

constexpr int16_t GraphDriver16Colours = 13;  // driver code for 16 colours
constexpr int16_t GraphMode640x480 = 30009;   // mode code for 640 x 480 pixels

// Opens the window: caption "Graph window application", drawing area 640 x 480,
// black, drawing colour 15, current position (0, 0). Reports nothing: when no
// window could be opened, the first drawing call says so and ends the program.
void InitGraph(int16_t driver, int16_t mode, const char* path);

void MoveTo(int16_t x, int16_t y);
// Line from the current position to it plus (dx, dy), both ends drawn; the
// current position moves to the end.
void LineRel(int16_t dx, int16_t dy);
// Outline of the box with these corners, edges inclusive.
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Elliptic arc centred at (x, y) from startAngle to endAngle, in degrees
// counter-clockwise from the positive x axis; 0 to 360 is the whole outline.
void Ellipse(int16_t x, int16_t y, int16_t startAngle, int16_t endAngle,
             int16_t xRadius, int16_t yRadius);

bool InitMouse();  // whether a mouse is present
// True from a left press in the window until its release. A state, not a queue.
bool LeftButtonDown();
// The cursor position now, in drawing-area pixels (may lie outside the area),
// and the buttons held: 1 left, 2 right, 4 middle.
void ReadMouseState(int32_t& x, int32_t& y, int32_t& buttons);

bool KeyWaiting();
// Removes and returns the oldest typed character; waits for one if none waits.
uint8_t ReadKeyChar();

// Milliseconds since the system started, wrapping at 32 bits. On Windows
// this is the system's own function, declared as windows.h declares it (a
// 32-bit unsigned long), so that the two agree wherever they meet; elsewhere
// each platform provides it.
#ifdef _WIN32
extern "C" unsigned long __stdcall GetTickCount(void);
#else
uint32_t GetTickCount();
#endif

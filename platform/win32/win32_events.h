#pragma once
// Mouse and keyboard messages of the Win32 window, turned into the facts that
// the shared input state (input_state.h) takes in, at each look at the
// window, which begins each batch of messages it finds waiting with
// BeginInputBatch.
#include "win32_api.h"

#include "picture_scaling.h"

// Takes the message in when it is mouse or keyboard input. Returns true when
// the message is fully handled; false when the system's default handling
// should follow (any other message, and keys that the system itself acts on,
// such as Alt+F4).
bool HandleInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const PictureScaling& scaling);

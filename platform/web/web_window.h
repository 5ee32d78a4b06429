#pragma once
// The canvas that shows the picture on the web page. The game runs on the
// browser's own thread, so the picture is put on the canvas when the game
// lets the browser run (web_input.cpp), never while it draws.

// Puts on the canvas whatever the drawing calls changed since the last time.
void ShowPictureIfChanged();

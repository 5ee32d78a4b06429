#pragma once
// The scale that an X desktop sets for its programs' text, and with it for
// their windows: the Xft.dpi resource, which GNOME, KDE and Xfce write into
// the X server's resources for their scale, and which xrdb sets by hand.

// The Xft.dpi resource of the X server that DISPLAY names, in dots per inch
// (96 is 1x); 0 where it has none or cannot be reached.
double X11XftDpi();

// Probe commands that run the Win32 front end inside the probe.
#pragma once

namespace probe {

// Sends WM_GETDPISCALEDSIZE and WM_DPICHANGED for several densities to a
// window the front end opens here; prints a line per check. Exit 0 when
// every check holds.
int Handlers();

// Makes an icon from a picture with transparent pixels through the front
// end and prints how many mask bits disagree with the alpha.
int IconMask();

}  // namespace probe

// Probe commands that run the Win32 front end inside the probe.
#pragma once

namespace probe {

// Sends WM_GETDPISCALEDSIZE and WM_DPICHANGED for several densities to a
// window the front end opens here; prints a line per check. Exit 0 when
// every check holds.
int Handlers();

// With two monitors, the primary too small for factor 2 at 168 dpi and the
// other with room: a drag whose pointer is on the primary while Windows'
// suggested rectangle lies mostly on the other. The frame is shown at the
// factor WM_GETDPISCALEDSIZE answered, not the one the rectangle's monitor
// would give; without an answer, the rectangle's monitor decides. Prints a
// line per check; exit 0 when every check holds.
int DragAcrossMonitors();

// Opens the front end's window, captioned "pointer", and runs its loop
// until it is closed, printing every event the core would get, one line
// each: "down left|right X Y", "up ...", "move X Y", "wheel DELTA X Y",
// "key CODE". Key C makes another window of this process take the capture
// (as a menu or a modal box would); F1 opens the front end's help box and
// prints "help closed" once it has returned.
int Pointer();

// Makes an icon from a picture with transparent pixels through the front
// end and prints how many mask bits disagree with the alpha.
int IconMask();

// The front end's window minimised, driven from inside its loop: the keys
// (as WM_KEYDOWN and as the WM_SYSKEYDOWN a minimised active window gets)
// and the pointer's messages reach the core while the window is restored
// and not while it is minimised, and a press held when it is minimised ends
// at (-1, -1). Prints a line per check; exit 0 when every check holds.
int Minimised();

// GDI refusing to copy the frame into the window (this program's imports
// of SetDIBitsToDevice and StretchDIBits replaced by ones that refuse,
// answering 0 or GDI_ERROR): at factors 1 and 2, Present throws the error
// the core shows for a frame it cannot show, a paint shows it in the error
// box once for a frame, and once GDI copies again the frame is shown
// whole. In a locked session (OpenInputDesktop refused, as Windows refuses
// it then) a refusal says nothing, and the frame comes back by itself once
// the session is unlocked. Prints a line per check; exit 0 when every
// check holds.
int RefusedCopy();

}  // namespace probe

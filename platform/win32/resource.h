// Resource numbers shared by the .rc file and the code.
#pragma once

#define TILVORNADE_ICON 1

// Names by which other programs find a running game: the installer and the
// uninstaller (tilvornade.nsi reads them from here, so each stays a plain
// string on one line) and the Wine tests. The mutex is held for the whole
// run; without a prefix it lives in the session's own namespace.
#define TILVORNADE_WINDOW_CLASS L"TilvornadeWindow"
#define TILVORNADE_RUNNING_MUTEX L"TilvornadeRunning"

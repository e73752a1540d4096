// Resource numbers shared by the .rc file and the code.
#pragma once

#define TILVORNADE_ICON 1

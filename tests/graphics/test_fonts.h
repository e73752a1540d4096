#pragma once
// Points the drawing layer at the system's Japanese font for tests.
void UseTestFonts();

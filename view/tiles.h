// The eleven 36 by 36 tiles and the window icon, built into the program.
// Pictures are kept as readable rows of characters in tiles.cpp; this header
// hands them out as plain pixels so that no drawing library is needed to
// read them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace view {

inline constexpr int TileSize = 36;
inline constexpr int TileCount = 11;
inline constexpr int IconSize = 32;

enum TileIndex : int {
  TileEmpty = 0,
  TileStockI = 1,
  TileStockO = 2,
  TileStockL = 3,
  TileStockZ = 4,
  TileStockT = 5,
  TileStoreCursor = 6,
  TileMoveCursor = 7,
  TileHand = 8,
  TileHoldCursor = 9,
  TileStockFrame = 10,
};

// Pixels as 0xAARRGGBB, row by row from the top-left; alpha is 0xFF (opaque)
// or 0x00 (transparent, and then the colour bits are 0).
using TilePixels = std::array<std::uint32_t, TileSize * TileSize>;
using IconPixels = std::array<std::uint32_t, IconSize * IconSize>;

// index must be 0..TileCount-1.
const TilePixels& TileArgb(int index);
const IconPixels& IconArgb();

// The sizes the icon is drawn at as a picture of its own (IconSize among
// them): a size between two multiples of 32 would blur if scaled.
inline constexpr int IconPictureSizes[] = {16, 20, 24, 32, 40, 48};

// The icon `side` pixels square, side * side pixels as IconArgb's: its own
// picture at the sizes above, the 32 pixel one with each pixel a whole
// square at any multiple of 32 up to 4096, empty at any other size.
std::vector<std::uint32_t> IconArgbAt(int side);

}  // namespace view

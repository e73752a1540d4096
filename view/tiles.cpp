// Built-in artwork. Each picture is kept as rows of characters next to a small
// palette, so the picture can be seen here and any pixel changed in place. The
// rows are decoded at compile time; a malformed picture (a row of the wrong
// length, a character missing from its palette, a colour out of range) stops
// the build instead of showing up as a wrong pixel at run time.
#include "view/tiles.h"

#include <cstddef>
#include <string_view>

namespace view {

namespace {

// Colours are written as 5-bit components (0..31), the form the artwork was
// designed in, and shown as their 8-bit equivalents (Expand5).
struct Ink {
  // The character that stands for this colour in the rows. It has a meaning only within its own
  // palette: '#' is black in the stock pictures, blue in the arrow and red in the frame.
  char key;
  // Red, green and blue, each 0..31. The range is not tested here but in Expand5, when the ink is
  // turned into a pixel value.
  int r, g, b;
};

// A space is transparent in every picture.
constexpr char kClear = ' ';

// None of these is constexpr: reaching one while decoding at compile time is what
// turns a malformed picture into a build error that names the fault.
void PictureRowHasWrongLength() {}
// The bodies are empty, so a call at run time has no effect and decoding carries on. Only a
// compile-time evaluation stops here, and the function's name then appears in the compiler's
// message.
void PictureCharacterNotInPalette() {}
void InkComponentOutOfRange() {}

// value * 255 / 31, rounded to nearest.
constexpr std::uint32_t Expand5(int v) {
  // Reached once for each component of an ink that is converted. While a picture is checked at
  // compile time, a component such as 32 ends the build here instead of spilling into the
  // neighbouring colour's bits.
  if (v < 0 || v > 31) InkComponentOutOfRange();
  // Adding 15, half of 31 rounded down, before the division rounds to nearest; 31 is odd, so there
  // is never an exact tie. 12 gives (3060 + 15) / 31 = 99, 16 gives (4080 + 15) / 31 = 132, and
  // the ends stay exact: 0 gives 0 and 31 gives 255.
  return static_cast<std::uint32_t>((v * 255 + 15) / 31);
}

// Packs an ink as 0xAARRGGBB with full alpha. The shifts bind tighter than the ors, so no brackets
// are needed. The hand cell's {31, 16, 8} becomes 255, 132, 66, which is 0xFFFF8442. Because alpha
// is always set, even black is 0xFF000000 and can't be confused with the 0 of a transparent pixel.
constexpr std::uint32_t Opaque(const Ink& ink) {
  return 0xFF000000u | Expand5(ink.r) << 16 | Expand5(ink.g) << 8 | Expand5(ink.b);
}

// Turns a picture into N * N pixels, row by row from the top left, and checks it on the way. N is
// taken from the number of rows and K from the number of inks, so neither is written down by hand.
// The picture must be square: every row has to be as long as there are rows.
template <std::size_t N, std::size_t K>
constexpr std::array<std::uint32_t, N * N> Decode(const Ink (&inks)[K],
                                                  const char* const (&rows)[N]) {
  // Starts with every pixel at 0, which is what lets the loop skip a space without writing
  // anything.
  std::array<std::uint32_t, N * N> pixels{};
  for (std::size_t y = 0; y < N; ++y) {
    // A string_view made from a plain string measures it up to its terminator, so a row that is
    // one character short or long is noticed before any of its characters are read.
    const std::string_view row = rows[y];
    if (row.size() != N) PictureRowHasWrongLength();
    for (std::size_t x = 0; x < N; ++x) {
      const char c = row[x];
      // Tested before the palette is searched, so a space stays transparent whatever the inks
      // hold. Unchecked has to give the same result and therefore clears the space's entry last.
      if (c == kClear) continue;  // already 0: transparent, colour bits 0
      bool found = false;
      for (const Ink& ink : inks) {
        if (ink.key == c) {
          // Pixel (x, y) lies at y * N + x: in a 36 pixel tile, column 2 of row 1 is element 38.
          pixels[y * N + x] = Opaque(ink);
          found = true;
          // Stops at the first match, so if a key were listed twice the earlier ink would count.
          break;
        }
      }
      // Catches a mistyped character. Without it the pixel would stay 0 and show up as a hole in
      // the picture.
      if (!found) PictureCharacterNotInPalette();
    }
  }
  return pixels;
}

// Decode as a value MakeTiles can be given: checks every picture.
struct Checked {
  // A function object rather than a function pointer, because each call has its own N and K:
  // MakeTiles hands the same decoder palettes and pictures of different types, and the template is
  // chosen anew for each of them.
  template <std::size_t N, std::size_t K>
  constexpr std::array<std::uint32_t, N * N> operator()(const Ink (&inks)[K],
                                                        const char* const (&rows)[N]) const {
    return Decode(inks, rows);
  }
};

// The same pixels for pictures the build has checked already: each
// character's colour from a table made once per palette, nothing tested per
// pixel. This is what start-up runs, and a page runs it before its code is
// optimised.
struct Unchecked {
  // Must give the same pixels as Decode for every picture that passes its checks. It doesn't
  // measure the rows, so a short one would be read past its end; use it only for pictures that one
  // of the static_asserts below also decodes.
  template <std::size_t N, std::size_t K>
  std::array<std::uint32_t, N * N> operator()(const Ink (&inks)[K],
                                              const char* const (&rows)[N]) const {
    // One entry for each value a char can have, so any character is a valid index. Characters
    // outside the palette keep 0 and would come out transparent, with no error.
    std::array<std::uint32_t, 256> colour{};
    // The first ink of a key wins, as in Decode; a space is always clear.
    for (std::size_t k = K; k-- > 0;) {
      // The index k is unsigned, so the loop tests it before lowering it and ends cleanly after 0.
      // Going from the last ink to the first means the first is written last and wins. The cast
      // matters where char is signed: a character above 127 would otherwise give a negative index.
      colour[static_cast<unsigned char>(inks[k].key)] = Opaque(inks[k]);
    }
    // Has to come after the loop, so that a palette entry for the space could not make it opaque.
    colour[static_cast<unsigned char>(kClear)] = 0;
    // Left without initial values on purpose: unlike Decode, the loops below write every element,
    // transparent ones included, so clearing the array first would be wasted work.
    std::array<std::uint32_t, N * N> pixels;
    for (std::size_t y = 0; y < N; ++y) {
      const char* row = rows[y];
      for (std::size_t x = 0; x < N; ++x) {
        // One table lookup per pixel with no branch, where Decode searches the palette for each
        // character.
        pixels[y * N + x] = colour[static_cast<unsigned char>(row[x])];
      }
    }
    return pixels;
  }
};

// clang-format off

// Empty board cell. Drawn forty times side by side, so it is a sunken square:
// shadow along the top and left, a lit lip along the bottom and right, and
// blocky mottling inside that keeps clear of the lip.
constexpr Ink kEmptyInks[] = {{'-', 0, 0, 12}, {'o', 0, 0, 19}};
// The pattern is built from blocks of 2 by 2 pixels: every row appears twice and every run of
// characters has an even length, so change pixels in such blocks to keep the look. There is no
// space in it, so the tile is opaque and hides whatever was drawn below. Its first pixel must stay
// opaque, because the static_assert on the tiles tests it.
constexpr const char* kEmptyRows[] = {
    "------------------------------------",
    "------------------------------------",
    "------oooooo------oooooooo--------oo",
    "------oooooo------oooooooo--------oo",
    "------oooooo------oo--------------oo",
    "------oooooo------oo--------------oo",
    "----oooooooo----------------oo----oo",
    "----oooooooo----------------oo----oo",
    "--oooooooo------------------oooo--oo",
    "--oooooooo------------------oooo--oo",
    "--oooooooooo------oooo------oooo--oo",
    "--oooooooooo------oooo------oooo--oo",
    "--------oooooooooooooooo----------oo",
    "--------oooooooooooooooo----------oo",
    "--oo----oooooooooooooo------------oo",
    "--oo----oooooooooooooo------------oo",
    "--oooo--oooooooooooo----oo--------oo",
    "--oooo--oooooooooooo----oo--------oo",
    "--oooooooooo--oooo------oooo------oo",
    "--oooooooooo--oooo------oooo------oo",
    "------oooo------oo----oooooo------oo",
    "------oooo------oo----oooooo------oo",
    "----------------oooooooo----------oo",
    "----------------oooooooo----------oo",
    "--------------oooooo----------oo--oo",
    "--------------oooooo----------oo--oo",
    "--oooo----oooooooo----------oooo--oo",
    "--oooo----oooooooo----------oooo--oo",
    "--oo------oooooooooo--------------oo",
    "--oo------oooooooooo--------------oo",
    "--oooo--oooooooo--------------oo--oo",
    "--oooo--oooooooo--------------oo--oo",
    "----------------------------------oo",
    "----------------------------------oo",
    "--oooooooooooooooooooooooooooooooooo",
    "--oooooooooooooooooooooooooooooooooo",
};

// Stock pictures and the icon: yellow squares in a black outline on white,
// with a thin black line between squares so the pieces can be counted at a
// glance. Orientation follows the shapes the pieces are taken out in.
constexpr Ink kStockInks[] = {{'.', 31, 31, 31}, {'#', 0, 0, 0}, {'o', 31, 31, 0}};
// Four squares in a row leave less room than the other pieces have, so they are 6 pixels wide
// instead of 7: 3 + 4 * 6 + 3 gaps + 3 = 33 of 36 columns. With 7 the picture would need 37. The
// 12 outlined rows stand between 12 white rows above and 12 below.
constexpr const char* kStockIRows[] = {
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    ".#################################..",
    ".#################################..",
    ".#################################..",
    ".###oooooo#oooooo#oooooo#oooooo###..",
    ".###oooooo#oooooo#oooooo#oooooo###..",
    ".###oooooo#oooooo#oooooo#oooooo###..",
    ".###oooooo#oooooo#oooooo#oooooo###..",
    ".###oooooo#oooooo#oooooo#oooooo###..",
    ".###oooooo#oooooo#oooooo#oooooo###..",
    ".#################################..",
    ".#################################..",
    ".#################################..",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
};

// Two by two squares of 7 pixels. Each direction takes 3 + 7 + 1 + 7 + 3 = 21 pixels, which leaves
// 7 white at the left and top and 8 at the right and bottom. The single black row in the middle is
// the gap between the squares, not part of the outline.
constexpr const char* kStockORows[] = {
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    ".......#####################........",
    ".......#####################........",
    ".......#####################........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......#####################........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......###ooooooo#ooooooo###........",
    ".......#####################........",
    ".......#####################........",
    ".......#####################........",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
};

// Three squares across take 3 + 7 + 1 + 7 + 1 + 7 + 3 = 29 columns, with the fourth square under
// the left one. Below the two right squares the outline is made of the gap row and the two rows
// after it, which gives the same 3 pixels as everywhere else.
constexpr const char* kStockLRows[] = {
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "...#############################....",
    "...#############################....",
    "...#############################....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...#############################....",
    "...###ooooooo###################....",
    "...###ooooooo###################....",
    "...###ooooooo###....................",
    "...###ooooooo###....................",
    "...###ooooooo###....................",
    "...###ooooooo###....................",
    "...###ooooooo###....................",
    "...#############....................",
    "...#############....................",
    "...#############....................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
};

// The upper squares fill columns 6..12 and 14..20, the lower ones 14..20 and 22..28, so the pair
// in the middle lines up. Around the gap row, the two rows above it and the two below it are
// widened, which closes the 3 pixel outline over the lower right square and under the upper left
// one.
constexpr const char* kStockZRows[] = {
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "...#####################............",
    "...#####################............",
    "...#####################............",
    "...###ooooooo#ooooooo###............",
    "...###ooooooo#ooooooo###............",
    "...###ooooooo#ooooooo###............",
    "...###ooooooo#ooooooo###............",
    "...###ooooooo#ooooooo###............",
    "...###ooooooo#ooooooo###########....",
    "...###ooooooo#ooooooo###########....",
    "...#############################....",
    "...###########ooooooo#ooooooo###....",
    "...###########ooooooo#ooooooo###....",
    "...........###ooooooo#ooooooo###....",
    "...........###ooooooo#ooooooo###....",
    "...........###ooooooo#ooooooo###....",
    "...........###ooooooo#ooooooo###....",
    "...........###ooooooo#ooooooo###....",
    "...........#####################....",
    "...........#####################....",
    "...........#####################....",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
};

// The same 29 columns as the L, but the fourth square hangs under the middle one, in columns
// 14..20. The outline under both outer squares is again the gap row plus two more rows. The title
// screen draws this tile too, so a change here shows in both places.
constexpr const char* kStockTRows[] = {
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "...#############################....",
    "...#############################....",
    "...#############################....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...###ooooooo#ooooooo#ooooooo###....",
    "...#############################....",
    "...###########ooooooo###########....",
    "...###########ooooooo###########....",
    "...........###ooooooo###............",
    "...........###ooooooo###............",
    "...........###ooooooo###............",
    "...........###ooooooo###............",
    "...........###ooooooo###............",
    "...........#############............",
    "...........#############............",
    "...........#############............",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
};

// Store cursor: a thick arrow pointing down, into the stock.
constexpr Ink kArrowInks[] = {{'#', 0, 0, 31}, {'c', 0, 31, 31}};
// The shaft is 14 pixels wide. The head starts 32 pixels wide and loses one pixel on each side per
// row, down to 2 at the tip, so both slanted edges run at 45 degrees. The spaces around the arrow
// are transparent and let the board cell below show through.
constexpr const char* kStoreCursorRows[] = {
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "           ##############           ",
    "           ##############           ",
    "           ##cccccccccc##           ",
    "           ##cccccccccc##           ",
    "           ##cccccccccc##           ",
    "           ##cccccccccc##           ",
    "           ##cccccccccc##           ",
    "           ##cccccccccc##           ",
    "           ##cccccccccc##           ",
    "           ##cccccccccc##           ",
    "           ##cccccccccc##           ",
    "           ##cccccccccc##           ",
    "           ##cccccccccc##           ",
    "  ###########cccccccccc###########  ",
    "   #########cccccccccccc#########   ",
    "    ###cccccccccccccccccccccc###    ",
    "     ###cccccccccccccccccccc###     ",
    "      ###cccccccccccccccccc###      ",
    "       ###cccccccccccccccc###       ",
    "        ###cccccccccccccc###        ",
    "         ###cccccccccccc###         ",
    "          ###cccccccccc###          ",
    "           ###cccccccc###           ",
    "            ###cccccc###            ",
    "             ###cccc###             ",
    "              ###cc###              ",
    "               ######               ",
    "                ####                ",
    "                 ##                 ",
    "                                    ",
    "                                    ",
    "                                    ",
};

// Move cursor: a hand pointing up with the index finger.
constexpr Ink kHandInks[] = {{'#', 0, 5, 5}, {'.', 31, 31, 31}, {'c', 0, 31, 31}};
// The dots are opaque white here, the skin of the hand; only the spaces outside the outline are
// transparent. The 'c' pixels shade the right-hand sides of the fingers and fill the cuff.
// Swapping a dot for a space would make a hole through which the board shows.
constexpr const char* kMoveCursorRows[] = {
    "                                    ",
    "             #####                  ",
    "            #.....#                 ",
    "            #....c#                 ",
    "            #....c#                 ",
    "            #....c#                 ",
    "            #....c#                 ",
    "            #....c#                 ",
    "            #....c#                 ",
    "            #....c#                 ",
    "            #....c####              ",
    "            #....c#...#             ",
    "            #....c#..c####          ",
    "            #....c#..c#...#         ",
    "            #....c#..c#..c###       ",
    "         ####....c#..c#..c#..#      ",
    "        #...#....c#..c#..c#.c#      ",
    "        #...#........c#..c#.c#      ",
    "        #....#...........c#.c#      ",
    "         #...#..............c#      ",
    "         #....#.............c#      ",
    "          #.................c#      ",
    "          #.................c#      ",
    "           #...............cc#      ",
    "           #...............c#       ",
    "            #.............cc#       ",
    "            #.............c#        ",
    "             #............c#        ",
    "             ###############        ",
    "             #ccccccccccccc#        ",
    "             #ccccccccccccc#        ",
    "             #ccccccccccccc#        ",
    "             ###############        ",
    "                                    ",
    "                                    ",
    "                                    ",
};

// A cell of the piece in the hand: solid, so it hides whatever lies below.
constexpr Ink kHandCellInks[] = {{'o', 31, 16, 8}};
// One colour without any border. The renderer draws the black bars afterwards, and only where the
// neighbouring cell differs; a border in the picture itself would also put lines between the cells
// of one piece.
constexpr const char* kHandRows[] = {
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
};

// Hold cursor: a small grey dot, leaving most of the held cell visible.
constexpr Ink kDotInks[] = {{'#', 16, 16, 16}, {'o', 24, 24, 24}};
// The dot is 18 pixels across with 9 transparent pixels on each side, so it sits exactly in the
// middle of the cell. It is drawn after the hand's cells, which would otherwise hide it.
constexpr const char* kHoldCursorRows[] = {
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "               ######               ",
    "             ##########             ",
    "            ###oooooo###            ",
    "           ###oooooooo###           ",
    "          ###oooooooooo###          ",
    "          ##oooooooooooo##          ",
    "         ##oooooooooooooo##         ",
    "         ##oooooooooooooo##         ",
    "         ##oooooooooooooo##         ",
    "         ##oooooooooooooo##         ",
    "         ##oooooooooooooo##         ",
    "         ##oooooooooooooo##         ",
    "          ##oooooooooooo##          ",
    "          ###oooooooooo###          ",
    "           ###oooooooo###           ",
    "            ###oooooo###            ",
    "             ##########             ",
    "               ######               ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
    "                                    ",
};

// Take-out cursor: a frame around the chosen stock slot, open inside so the
// picture stays visible.
constexpr Ink kFrameInks[] = {{'#', 31, 0, 0}};
// The border is 3 pixels wide around a 30 by 30 opening. Even the widest stock picture keeps its
// squares within columns 4..30, so the frame touches only the black outline and the white margin.
// It has to be drawn after the stock picture, as that one is opaque throughout.
constexpr const char* kStockFrameRows[] = {
    "####################################",
    "####################################",
    "####################################",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "###                              ###",
    "####################################",
    "####################################",
    "####################################",
};

// Window icon: the T of the stock pictures, a pixel smaller per square to fit
// 32 pixels, on white with no transparency.
constexpr const char* kIconRows[] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "...##########################...",
    "...##########################...",
    "...##########################...",
    "...###oooooo#oooooo#oooooo###...",
    "...###oooooo#oooooo#oooooo###...",
    "...###oooooo#oooooo#oooooo###...",
    "...###oooooo#oooooo#oooooo###...",
    "...###oooooo#oooooo#oooooo###...",
    "...###oooooo#oooooo#oooooo###...",
    "...##########################...",
    "...##########oooooo##########...",
    "...##########oooooo##########...",
    "..........###oooooo###..........",
    "..........###oooooo###..........",
    "..........###oooooo###..........",
    "..........###oooooo###..........",
    "..........############..........",
    "..........############..........",
    "..........############..........",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// The icon at the sizes where the 32 pixel picture cannot be blown up by a
// whole factor: the same T, each drawn for its size so every line falls on
// whole pixels. Outline, square and gap widths: 1, 3, 1 at 16 pixels; 1, 4,
// 1 at 20; 2, 4, 1 at 24; 3, 6, 1 at 32 (above); 4, 8, 1 at 40; 4, 10, 2 at
// 48.
constexpr const char* kIcon16Rows[] = {
    "................",
    "................",
    "................",
    ".#############..",
    ".#ooo#ooo#ooo#..",
    ".#ooo#ooo#ooo#..",
    ".#ooo#ooo#ooo#..",
    ".#############..",
    ".....#ooo#......",
    ".....#ooo#......",
    ".....#ooo#......",
    ".....#####......",
    "................",
    "................",
    "................",
    "................",
};

// Outline and gaps are both 1 pixel here, so the row between the upper squares and the lower one
// serves as both. Across: 2 + (1 + 4 + 1 + 4 + 1 + 4 + 1) + 2 = 20. The T is 11 rows high, with 4
// white rows above and 5 below.
constexpr const char* kIcon20Rows[] = {
    "....................",
    "....................",
    "....................",
    "....................",
    "..################..",
    "..#oooo#oooo#oooo#..",
    "..#oooo#oooo#oooo#..",
    "..#oooo#oooo#oooo#..",
    "..#oooo#oooo#oooo#..",
    "..################..",
    ".......#oooo#.......",
    ".......#oooo#.......",
    ".......#oooo#.......",
    ".......#oooo#.......",
    ".......######.......",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
};

// Across: 3 + (2 + 4 + 1 + 4 + 1 + 4 + 2) + 3 = 24. The outline is thicker than the gap, so below
// the outer squares it takes the gap row and one more row, beside which the lower square has
// already begun.
constexpr const char* kIcon24Rows[] = {
    "........................",
    "........................",
    "........................",
    "........................",
    "........................",
    "...##################...",
    "...##################...",
    "...##oooo#oooo#oooo##...",
    "...##oooo#oooo#oooo##...",
    "...##oooo#oooo#oooo##...",
    "...##oooo#oooo#oooo##...",
    "...##################...",
    "...#######oooo#######...",
    "........##oooo##........",
    "........##oooo##........",
    "........##oooo##........",
    "........########........",
    "........########........",
    "........................",
    "........................",
    "........................",
    "........................",
    "........................",
    "........................",
};

// 40 / 32 = 1.25, so the 32 pixel picture can't be scaled to this size by a whole factor. Across:
// 3 + (4 + 8 + 1 + 8 + 1 + 8 + 4) + 3 = 40. Below the outer squares the outline is the gap row
// plus three rows, 4 in all.
constexpr const char* kIcon40Rows[] = {
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "...##################################...",
    "...##################################...",
    "...##################################...",
    "...##################################...",
    "...####oooooooo#oooooooo#oooooooo####...",
    "...####oooooooo#oooooooo#oooooooo####...",
    "...####oooooooo#oooooooo#oooooooo####...",
    "...####oooooooo#oooooooo#oooooooo####...",
    "...####oooooooo#oooooooo#oooooooo####...",
    "...####oooooooo#oooooooo#oooooooo####...",
    "...####oooooooo#oooooooo#oooooooo####...",
    "...####oooooooo#oooooooo#oooooooo####...",
    "...##################################...",
    "...#############oooooooo#############...",
    "...#############oooooooo#############...",
    "...#############oooooooo#############...",
    "............####oooooooo####............",
    "............####oooooooo####............",
    "............####oooooooo####............",
    "............####oooooooo####............",
    "............####oooooooo####............",
    "............################............",
    "............################............",
    "............################............",
    "............################............",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
};

// The only picture with a gap of 2 pixels. Across: 3 + (4 + 10 + 2 + 10 + 2 + 10 + 4) + 3 = 48.
// The outline below the outer squares is the two gap rows plus two more. The T is 30 rows high,
// with 9 white rows above and 9 below.
constexpr const char* kIcon48Rows[] = {
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "...##########################################...",
    "...##########################################...",
    "...##########################################...",
    "...##########################################...",
    "...####oooooooooo##oooooooooo##oooooooooo####...",
    "...####oooooooooo##oooooooooo##oooooooooo####...",
    "...####oooooooooo##oooooooooo##oooooooooo####...",
    "...####oooooooooo##oooooooooo##oooooooooo####...",
    "...####oooooooooo##oooooooooo##oooooooooo####...",
    "...####oooooooooo##oooooooooo##oooooooooo####...",
    "...####oooooooooo##oooooooooo##oooooooooo####...",
    "...####oooooooooo##oooooooooo##oooooooooo####...",
    "...####oooooooooo##oooooooooo##oooooooooo####...",
    "...####oooooooooo##oooooooooo##oooooooooo####...",
    "...##########################################...",
    "...##########################################...",
    "...################oooooooooo################...",
    "...################oooooooooo################...",
    "...............####oooooooooo####...............",
    "...............####oooooooooo####...............",
    "...............####oooooooooo####...............",
    "...............####oooooooooo####...............",
    "...............####oooooooooo####...............",
    "...............####oooooooooo####...............",
    "...............####oooooooooo####...............",
    "...............####oooooooooo####...............",
    "...............##################...............",
    "...............##################...............",
    "...............##################...............",
    "...............##################...............",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
    "................................................",
};

// clang-format on

// Every tile, each picture decoded with `decode` (Checked or Unchecked).
template <class Decoder>
constexpr std::array<TilePixels, TileCount> MakeTiles(Decoder decode) {
  // Starts with all pixels clear. A tile constant without an assignment below would thus be an
  // invisible tile and not a build error, so a new constant needs its own line here.
  std::array<TilePixels, TileCount> tiles{};
  // Each line pairs a picture with its palette, and the build can't tell a wrong pair if the
  // characters happen to exist in both. The frame's rows, for instance, hold only '#' and spaces
  // and would pass with the stock inks, but come out black instead of red.
  tiles[TileEmpty] = decode(kEmptyInks, kEmptyRows);
  // The five stock pictures share one palette, so a change to an ink there recolours all of them,
  // and the icons too.
  tiles[TileStockI] = decode(kStockInks, kStockIRows);
  tiles[TileStockO] = decode(kStockInks, kStockORows);
  tiles[TileStockL] = decode(kStockInks, kStockLRows);
  tiles[TileStockZ] = decode(kStockInks, kStockZRows);
  tiles[TileStockT] = decode(kStockInks, kStockTRows);
  tiles[TileStoreCursor] = decode(kArrowInks, kStoreCursorRows);
  tiles[TileMoveCursor] = decode(kHandInks, kMoveCursorRows);
  tiles[TileHand] = decode(kHandCellInks, kHandRows);
  tiles[TileHoldCursor] = decode(kDotInks, kHoldCursorRows);
  // The result's type carries the picture's size, so a picture with more or fewer rows than a tile
  // needs does not fit its element and fails to compile.
  tiles[TileStockFrame] = decode(kFrameInks, kStockFrameRows);
  return tiles;
}

// Decoding once at compile time is what turns a malformed picture into a
// build error...
static_assert(MakeTiles(Checked{})[TileEmpty][0] != 0 && Decode(kStockInks, kIconRows)[0] != 0);
// The icons are not part of MakeTiles, so each size needs its own Decode here; a new size has to
// be added to this list to be checked. The comparison with 0 only gives the assertion something to
// test: an icon's first pixel is opaque white and so never 0. The cursor tiles begin with a
// transparent pixel and could not be tested this way.
static_assert(Decode(kStockInks, kIcon16Rows)[0] != 0 && Decode(kStockInks, kIcon20Rows)[0] != 0 &&
              Decode(kStockInks, kIcon24Rows)[0] != 0 && Decode(kStockInks, kIcon40Rows)[0] != 0 &&
              Decode(kStockInks, kIcon48Rows)[0] != 0);

// ...and decoding again at start-up keeps the program small: the rows of
// characters are a quarter of the pixels' size (the web page loads every
// byte before its first frame). Not constexpr, so the compiler does not
// store the decoded pixels instead.
std::array<TilePixels, TileCount> DecodeTiles() { return MakeTiles(Unchecked{}); }
// Decodes without checks, which is fine because the static_assert above has already decoded the
// same rows with the same inks.
IconPixels DecodeIcon() { return Unchecked{}(kStockInks, kIconRows); }

}  // namespace

// The tiles are decoded together on the first call and kept until the program ends, so the
// returned reference, and pointers into its pixels, stay valid. Since C++11 the language makes the
// first call of a static like this one happen once, even with several threads.
const TilePixels& TileArgb(int index) {
  static const std::array<TilePixels, TileCount> tiles = DecodeTiles();
  // at() checks the index and throws std::out_of_range for a bad one. A negative index becomes a
  // huge unsigned number in the cast, so the same check catches it.
  return tiles.at(static_cast<std::size_t>(index));
}

const IconPixels& IconArgb() {
  // Kept apart from the tiles, so asking for the icon does not decode them, and drawing tiles does
  // not decode the icon.
  static const IconPixels icon = DecodeIcon();
  return icon;
}

// Gives the icon as side * side pixels, or an empty vector if there is no sharp picture for that
// size. Sizes drawn by hand come first, then whole multiples of the 32 pixel icon. So 16, 48, 64
// and 96 work, while 28, 36 and 80 return nothing; the caller has to be ready for that.
std::vector<std::uint32_t> IconArgbAt(int side) {
  // Every size decodes to an array of a different type, so the lambda is generic and copies each
  // one into the common vector type.
  auto vectorOf = [](const auto& pixels) {
    return std::vector<std::uint32_t>(pixels.begin(), pixels.end());
  };
  switch (side) {
    case 16:
      // Decoded anew on each call, unlike the 32 pixel icon, and with the checking decoder. The
      // checks can't fail here, since the static_assert above has run them on the same rows.
      return vectorOf(Decode(kStockInks, kIcon16Rows));
    case 20:
      return vectorOf(Decode(kStockInks, kIcon20Rows));
    case 24:
      return vectorOf(Decode(kStockInks, kIcon24Rows));
    case 40:
      return vectorOf(Decode(kStockInks, kIcon40Rows));
    case 48:
      return vectorOf(Decode(kStockInks, kIcon48Rows));
    default:
      // Leaves the switch for the scaled sizes, 32 itself among them.
      break;
  }
  // The first test also turns away zero and negative sizes. The upper limit, 128 times the icon,
  // keeps the result to 4096 * 4096 = 16777216 pixels, which still fits an int. The last test lets
  // only whole factors through, because any other would make some lines thicker than others.
  if (side < IconSize || side > 4096 || side % IconSize != 0) return {};
  const IconPixels& icon = IconArgb();
  // Exact, as the remainder was tested above. For side 32 it is 1, and the loops simply copy the
  // icon.
  const int factor = side / IconSize;
  // Both factors are widened before they are multiplied, so the product is formed as a size_t.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Integer division maps each block of factor by factor pixels to one icon pixel. At side 64
      // the factor is 2: x = 62 and 63 both give column 31, and y = 5 gives row 2, so both read
      // element 2 * 32 + 31 = 95. The largest coordinate gives 31, so the index stays inside the
      // icon.
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
          static_cast<std::size_t>(x)] =
          icon[static_cast<std::size_t>((y / factor) * IconSize + x / factor)];
    }
  }
  return out;
}

}  // namespace view

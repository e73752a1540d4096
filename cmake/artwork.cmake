# Every picture the icon drawer (packaging/make_icon.cpp) makes is kept in the
# tree, so that no build needs the drawer, SDL2_image or a build-machine
# build of its own: the package installs these files, the Windows build puts
# the .ico into the program, the page ships the web icons. The test
# artwork.current draws each one again and wants the same bytes, and
# `./dev.sh artwork` renews them all.
#
# Each entry is "DRAWER ARGUMENTS|FILE", FILE relative to the source folder.
set(TILVORNADE_HICOLOR_SIZES 16 24 32 48 64 128 256)
set(TILVORNADE_ARTWORK)
foreach(size IN LISTS TILVORNADE_HICOLOR_SIZES)
  list(APPEND TILVORNADE_ARTWORK "${size}|packaging/artwork/icon-${size}.png")
endforeach()
list(APPEND TILVORNADE_ARTWORK
  "--ico|packaging/artwork/tilvornade.ico"
  "--wizard|packaging/artwork/installer-wizard.bmp"
  "192|platform/web/icons/icon-192.png"
  "512|platform/web/icons/icon-512.png"
  "--maskable 512|platform/web/icons/icon-maskable-512.png")

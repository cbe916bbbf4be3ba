# Copies a level file (or the level list) without its ';' lines: they are
# notes for whoever designs the levels, which the game never shows, and half
# of the levels' bytes in the browser's download.
#   cmake -DIN=levels/00-first-step.level -DOUT=build/web_levels/... -P cmake/web_level_notes.cmake
file(READ ${IN} text)
string(REGEX REPLACE "\n;[^\n]*" "" text "${text}")
string(REGEX REPLACE "^;[^\n]*\n?" "" text "${text}")
file(WRITE ${OUT} "${text}")

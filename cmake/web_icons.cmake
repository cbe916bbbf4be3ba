# Draws the home-screen icons from the game's own art: the meeting tile (the
# two hands clasped) on the game's background colour, as PNGs at the sizes
# browsers and phones ask for, rendered by librsvg's rsvg-convert and, where
# PNGQUANT names pngquant, cut to a palette of 8 colours without dithering:
# the art has about as many flat colours, and its edges stay smooth enough at
# the sizes a launcher shows them at (8 KB for the four, from 25 KB at
# pngquant's default quality). Where ZOPFLIPNG names zopflipng, each is then
# packed again, losslessly (7.2 KB to 6.3 KB).
#   cmake -DRSVG=... [-DPNGQUANT=...] [-DZOPFLIPNG=...] -DART=assets/tiles/clasp.svg -DOUT=build/web
#         -P cmake/web_icons.cmake
file(READ ${ART} art)
# The tile's drawing without its own <svg> element, to nest in the icon's.
string(REGEX REPLACE "^.*<svg[^>]*>" "" art "${art}")
string(REGEX REPLACE "</svg>[ \t\r\n]*$" "" art "${art}")
set(background "#2B2D42")

# `inset` is the share of the icon left round the tile on each side; a
# maskable icon keeps the tile inside the circle every launcher's mask leaves.
# The large icon is the maskable one, for every purpose: a second 512-pixel
# picture of the same tile would cost the download 5 KB.
function(draw name size inset rounded)
  math(EXPR pad "${size} * ${inset} / 100")
  math(EXPR inner "${size} - 2 * ${pad}")
  if(rounded)
    math(EXPR radius "${size} * 18 / 100")
  else()
    set(radius 0)
  endif()
  set(svg "${OUT}/${name}.svg")
  file(WRITE ${svg} "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"${size}\" height=\"${size}\" viewBox=\"0 0 ${size} ${size}\">
<rect width=\"${size}\" height=\"${size}\" rx=\"${radius}\" fill=\"${background}\"/>
<svg x=\"${pad}\" y=\"${pad}\" width=\"${inner}\" height=\"${inner}\" viewBox=\"0 0 128 128\">${art}</svg>
</svg>
")
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${OUT}/${name}.png ${svg} RESULT_VARIABLE failed)
  file(REMOVE ${svg})
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not draw ${name}.png from ${ART}.")
  endif()
  if(PNGQUANT)
    execute_process(COMMAND ${PNGQUANT} 8 --nofs --speed 1 --strip --force --ext .png ${OUT}/${name}.png
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "pngquant could not shrink ${name}.png.")
    endif()
  endif()
  if(ZOPFLIPNG)
    execute_process(COMMAND ${ZOPFLIPNG} -y -m ${OUT}/${name}.png ${OUT}/${name}.packed.png
                    RESULT_VARIABLE failed OUTPUT_QUIET)
    if(failed)
      message(FATAL_ERROR "zopflipng could not pack ${name}.png.")
    endif()
    file(RENAME ${OUT}/${name}.packed.png ${OUT}/${name}.png)
  endif()
endfunction()

draw(icon-192 192 10 TRUE)
draw(icon-maskable-512 512 20 FALSE)
draw(apple-touch-icon 180 12 FALSE)
draw(favicon-32 32 4 TRUE)

# Writes the Debian copyright file and the compressed changelog and manual
# pages of an installation (cmake -P, run by the build):
#   -DSOURCE=<project source dir> -DOUT=<output dir> -DVERSION=<version>
#   -DMAINTAINER=<"Name <address>", who signs the changelog>
# Compression is gzip -9n, so the files carry no name or time and a second
# build gives the same bytes.

# A licence text as a copyright-file paragraph: every line indented by one
# space, empty lines as " .", the title line of the file left out.
function(paragraph file skip_lines out_var)
  file(STRINGS ${file} lines)
  set(text "")
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(n LESS_EQUAL skip_lines)
      continue()
    endif()
    if(line STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(APPEND text " ${line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "^( \\.\n)+" "" text "${text}")
  string(REGEX REPLACE "(\n \\.)+\n$" "\n" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

paragraph(${SOURCE}/LICENSE 3 MIT_TEXT)
paragraph(${SOURCE}/LICENSES/Bitstream-Vera.txt 1 VERA_TEXT)
set(PROJECT_VERSION ${VERSION})
file(MAKE_DIRECTORY ${OUT})
configure_file(${SOURCE}/dist/copyright.in ${OUT}/copyright @ONLY)
configure_file(${SOURCE}/dist/changelog.in ${OUT}/changelog @ONLY)

find_program(GZIP gzip REQUIRED)
foreach(pair "changelog:${OUT}/changelog" "vorlix.6:${SOURCE}/dist/man/vorlix.6"
        "vorlix-kb.6:${SOURCE}/dist/man/vorlix-kb.6")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 input)
  execute_process(COMMAND ${GZIP} -9nc ${input} OUTPUT_FILE ${OUT}/${name}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${input} failed")
  endif()
endforeach()

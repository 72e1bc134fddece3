# The Debian package's maintainer, "Name <address>": whoever builds it, found
# as Debian's own tools find them. The name is DEBFULLNAME, else NAME, else
# the full name of the building user in the user database, else the login
# name; the address is DEBEMAIL, else EMAIL, else login@host (the host from
# /etc/mailname, else the full host name). DEBEMAIL or EMAIL may also hold
# the whole "Name <address>"; its name then serves when no DEBFULLNAME or
# NAME is set.
#   include(cmake/maintainer.cmake): sets VORLIX_MAINTAINER
#   cmake -P cmake/maintainer.cmake: prints it

function(vorlix_first_line command out_var)
  execute_process(COMMAND ${command} ${ARGN} OUTPUT_VARIABLE text ERROR_QUIET RESULT_VARIABLE failed)
  string(REGEX REPLACE "\n.*" "" text "${text}")
  if(failed)
    set(text "")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(vorlix_find_maintainer out_var)
  set(name "$ENV{DEBFULLNAME}")
  if(name STREQUAL "")
    set(name "$ENV{NAME}")
  endif()
  set(address "$ENV{DEBEMAIL}")
  if(address STREQUAL "")
    set(address "$ENV{EMAIL}")
  endif()
  if(address MATCHES "^(.*[^ ]) *<([^<>]+)>$")
    if(name STREQUAL "")
      set(name "${CMAKE_MATCH_1}")
    endif()
    set(address "${CMAKE_MATCH_2}")
  endif()

  vorlix_first_line(id login -un)
  if(name STREQUAL "")
    vorlix_first_line(getent passwd_entry passwd "${login}")
    string(REPLACE ":" ";" fields "${passwd_entry}")
    list(LENGTH fields count)
    if(count GREATER 4)
      list(GET fields 4 gecos)
      string(REGEX REPLACE ",.*" "" name "${gecos}")
    endif()
    if(name STREQUAL "")
      set(name "${login}")
    endif()
  endif()
  if(address STREQUAL "")
    set(host "")
    if(EXISTS /etc/mailname)
      file(STRINGS /etc/mailname host LIMIT_COUNT 1)
    endif()
    if(host STREQUAL "")
      vorlix_first_line(hostname host --fqdn)
    endif()
    set(address "${login}@${host}")
  endif()
  set(${out_var} "${name} <${address}>" PARENT_SCOPE)
endfunction()

vorlix_find_maintainer(VORLIX_MAINTAINER)
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${VORLIX_MAINTAINER}")
endif()

# Turns the game's --help into its manual page, so the two cannot drift apart.
#   cmake -DGAME=path/to/draugheim [-DEMULATOR=qemu-aarch64] -DOUT=draugheim.6.gz
#         -DVERSION=0.1 -DDATE=2026-12-24 -P HelpToMan.cmake
# The help's shape: "NAME - summary", "Usage: ...", then sections of "  TERM  description"
# lines (a description may go on in lines indented under it); a section other than the first
# is headed by a line of its own ending in ':'.
foreach(var GAME OUT VERSION DATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "HelpToMan: -D${var}=... is missing")
  endif()
endforeach()

execute_process(COMMAND ${EMULATOR} ${GAME} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "HelpToMan: '${GAME} --help' printed no help (exit ${rc})")
endif()
string(REGEX REPLACE "\n$" "" help "${help}")
# A list cannot hold a ';': it stands in as a control character until the page is written.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

# roff: a backslash is \e, a hyphen that is typed as one is \-, and a line must not start with
# a control character.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# "--scene NAME" is \fB\-\-scene\fR \fINAME\fR; "VAR=FILE" is \fBVAR\fR=\fIFILE\fR.
function(roff_term term out)
  if(term MATCHES "^([^ =]+)([ =])(.*)$")
    roff_escape("${CMAKE_MATCH_1}" name)
    roff_escape("${CMAKE_MATCH_3}" arg)
    set(${out} "\\fB${name}\\fR${CMAKE_MATCH_2}\\fI${arg}\\fR" PARENT_SCOPE)
  else()
    roff_escape("${term}" name)
    set(${out} "\\fB${name}\\fR" PARENT_SCOPE)
  endif()
endfunction()

list(POP_FRONT lines first)
if(NOT first MATCHES "^([^ ]+) - (.+)$")
  message(FATAL_ERROR "HelpToMan: the help's first line '${first}' is not 'NAME - summary'")
endif()
set(name "${CMAKE_MATCH_1}")
set(summary "${CMAKE_MATCH_2}")
string(TOUPPER "${name}" title)
roff_escape("${summary}" summary)

set(man ".TH ${title} 6 \"${DATE}\" \"${name} ${VERSION}\" \"Games\"\n")
string(APPEND man ".SH NAME\n${name} \\- ${summary}\n")
set(section "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Usage: *(.*)$")
    roff_escape("${CMAKE_MATCH_1}" usage)
    string(APPEND man ".SH SYNOPSIS\n${usage}\n")
  elseif(line MATCHES "^([^ ].*):$")
    string(TOUPPER "${CMAKE_MATCH_1}" heading)
    string(APPEND man ".SH ${heading}\n")
    set(section "${heading}")
  elseif(line MATCHES "^  ([^ ]+( [^ ]+)*)  +([^ ].*)$")
    if(section STREQUAL "")
      string(APPEND man ".SH OPTIONS\n")
      set(section OPTIONS)
    endif()
    set(text "${CMAKE_MATCH_3}")
    roff_term("${CMAKE_MATCH_1}" term)
    roff_escape("${text}" text)
    string(APPEND man ".TP\n${term}\n${text}\n")
  elseif(line MATCHES "^   +([^ ].*)$")
    roff_escape("${CMAKE_MATCH_1}" text)
    string(APPEND man "${text}\n")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "HelpToMan: cannot place the help's line '${line}'")
  endif()
endforeach()
if(NOT man MATCHES "\\.SH SYNOPSIS")
  message(FATAL_ERROR "HelpToMan: the help has no 'Usage:' line")
endif()

string(APPEND man ".SH FILES\n"
  ".TP\n\\fI/usr/share/${name}/\\fR\n"
  "the game's scenes, templates, pictures, sounds and music (read from the folder beside the "
  "program's own, so a copy that is moved still finds them)\n"
  ".TP\n\\fI\\(ti/.local/share/Skaldhall/Draugheim/\\fR\n"
  "the player's profile and options (\\fI$XDG_DATA_HOME/Skaldhall/Draugheim/\\fR when "
  "\\fBXDG_DATA_HOME\\fR is set); removing the game leaves it in place\n")
# Compressed as Debian keeps manual pages: no name or time in the header, so builds agree.
string(REGEX REPLACE "\\.gz$" "" page "${OUT}")
string(REPLACE "${semicolon}" ";" man "${man}")
file(WRITE ${page} "${man}")
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "HelpToMan: gzip ${page} failed")
endif()

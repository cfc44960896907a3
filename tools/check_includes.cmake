# Checks the include graph of the engine layer: every #include "room/File.h" in platform/ must
# point to the file's own room, a room beside it or one below it, and never outside platform/.
# The game's floors the same way: every #include of a file of game/ from game/ points to the
# file's own floor, one beside it or one below it (the game may include any room of the engine,
# but not the rooms-only headers, the faces of the world and the physics world to the rooms).
# Box2D stays behind physics/: only the sources of platform/physics/ include it, never a header
# (so no Box2D type reaches a public one), another room, the game or the executable.
# Run as: cmake -DROOT=<folder that holds platform/> -P tools/check_includes.cmake
# Exits with an error listing every arrow that points up (or leaves the engine) and every
# Box2D include out of its place.

cmake_minimum_required(VERSION 3.25)

# The rooms, lowest first; rooms in one entry (split by ',') are beside each other.
set(DRAUG_LEVELS "log,io" "core" "content" "input,store,audio,physics,render" "anim,ui,ads" "app" "sdl")

# What the engine's rooms reach of the world and of physics and the game's scripts do not.
set(DRAUG_ROOMS_ONLY "core/WorldRooms.h" "physics/PhysicsRooms.h")

# The game's floors, lowest first, in the same form; a file at the top of game/ is above them all.
set(DRAUG_GAME_LEVELS "common" "presentation" "player" "enemies" "progression" "hub,spawning" "ui" "bot")

# Arrows of the game known to point up, "file -> floor": none now (a script that reports to
# one of a floor above does it through an interface of common/). One listed here lets that
# arrow be and fails the check once it is gone.
set(DRAUG_GAME_KNOWN_UP)

# Arrows known to point up, "file -> room": none now. One listed here lets that arrow be and
# fails the check once it is gone, so that the list stays true.
set(DRAUG_KNOWN_UP)

if(NOT ROOT)
  message(FATAL_ERROR "check_includes: give -DROOT=<folder that holds platform/>")
endif()
if(DEFINED KNOWN_UP)  # a fixture run names its own lists ("none" for an empty one)
  set(DRAUG_KNOWN_UP ${KNOWN_UP})
  list(REMOVE_ITEM DRAUG_KNOWN_UP "none")
  set(DRAUG_GAME_KNOWN_UP)
endif()

set(rank 0)
foreach(level IN LISTS DRAUG_LEVELS)
  string(REPLACE "," ";" rooms "${level}")
  foreach(room IN LISTS rooms)
    set(RANK_${room} ${rank})
    list(APPEND all_rooms ${room})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB_RECURSE sources RELATIVE "${ROOT}/platform" "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp")
list(SORT sources)
set(problems "")
set(seen_known "")
foreach(src IN LISTS sources)
  string(REGEX MATCH "^[^/]+" own "${src}")
  if(NOT DEFINED RANK_${own})
    list(APPEND problems "platform/${src}: the folder '${own}' is in no room (add it to the rooms above)")
    continue()
  endif()
  file(STRINGS "${ROOT}/platform/${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    string(REGEX MATCH "^[^/]+" room "${target}")
    if(target STREQUAL room)
      list(APPEND problems "platform/${src}: includes \"${target}\", which names no room")
    elseif(NOT DEFINED RANK_${room})
      list(APPEND problems "platform/${src}: includes \"${target}\", which is outside the engine")
    elseif(RANK_${room} GREATER RANK_${own})
      set(arrow "${src} -> ${room}")
      if(arrow IN_LIST DRAUG_KNOWN_UP)
        list(APPEND seen_known "${arrow}")
      else()
        list(APPEND problems "platform/${src}: includes \"${target}\": ${own} is below ${room}, the arrow points up")
      endif()
    endif()
  endforeach()
endforeach()
# Box2D: read in every folder of the game's own code (the benches compare against a bare Box2D
# world and the tests plant includes in fixtures, so neither is read).
file(GLOB_RECURSE code RELATIVE "${ROOT}" "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp" "${ROOT}/game/*.h"
     "${ROOT}/game/*.cpp" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
list(SORT code)
foreach(src IN LISTS code)
  file(STRINGS "${ROOT}/${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<box2d/")
  if(lines AND NOT src MATCHES "^platform/physics/[^/]+\\.cpp$")
    list(APPEND problems "${src}: includes Box2D, which only the sources of platform/physics/ may")
  endif()
endforeach()

# The game's floors.
set(rank 0)
foreach(level IN LISTS DRAUG_GAME_LEVELS)
  string(REPLACE "," ";" floors "${level}")
  foreach(floor IN LISTS floors)
    set(FLOOR_${floor} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()
set(top_floor ${rank})
file(GLOB_RECURSE game_sources RELATIVE "${ROOT}/game" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp")
list(SORT game_sources)
foreach(src IN LISTS game_sources)
  if(src MATCHES "/")
    string(REGEX MATCH "^[^/]+" own "${src}")
    if(NOT DEFINED FLOOR_${own})
      list(APPEND problems "game/${src}: the folder '${own}' is on no floor (add it to the game's floors above)")
      continue()
    endif()
    set(own_rank ${FLOOR_${own}})
  else()
    set(own "the top of game/")
    set(own_rank ${top_floor})
  endif()
  file(STRINGS "${ROOT}/game/${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    if(target IN_LIST DRAUG_ROOMS_ONLY)
      list(APPEND problems "game/${src}: includes \"${target}\", which only the engine's rooms may")
      continue()
    endif()
    if(NOT EXISTS "${ROOT}/game/${target}")  # the engine's, or a file beside it
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" floor "${target}")
    if(DEFINED FLOOR_${floor} AND FLOOR_${floor} GREATER own_rank)
      set(arrow "${src} -> ${floor}")
      if(arrow IN_LIST DRAUG_GAME_KNOWN_UP)
        list(APPEND seen_known "${arrow}")
      else()
        list(APPEND problems "game/${src}: includes \"${target}\": ${own} is below ${floor}, the arrow points up")
      endif()
    endif()
  endforeach()
endforeach()

foreach(arrow IN LISTS DRAUG_KNOWN_UP DRAUG_GAME_KNOWN_UP)
  if(NOT arrow IN_LIST seen_known)
    list(APPEND problems "the known upward arrow '${arrow}' is gone: take it off the list")
  endif()
endforeach()

list(LENGTH sources n)
list(LENGTH game_sources n_game)
math(EXPR n "${n} + ${n_game}")
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "check_includes: ${n} files read; the include graph of platform/ and game/ is wrong:\n  ${text}")
endif()
set(known "${DRAUG_KNOWN_UP}")
if(NOT known)
  set(known "none")
endif()
set(game_known "${DRAUG_GAME_KNOWN_UP}")
if(NOT game_known)
  set(game_known "none")
endif()
message(STATUS "check_includes: ${n} files read; every include points down or beside (known upward: ${known} in the engine, ${game_known} in the game); Box2D only in physics/")

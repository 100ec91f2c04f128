# Writes the GL programs' sources into one C++ header, so that a game never starts
# without them and never reads a shader file at run time. Run as a build step:
#   cmake -DSHADER_DIR=<this folder> -DSHADERS=<names, separated by commas> -DOUTPUT=<header> -P embed.cmake
# Each .vert and .frag becomes a string named after it (ui_picture.frag: kUiPictureFrag),
# without its #version line, which the game adds for the context it gets. A line
# `#include "name.glsl"` is replaced by that shared piece; a piece includes no other.
# `#line` directives keep a compiler's messages pointing at the right file and line:
# source 0 is the program's own file, source N its Nth included piece.
cmake_minimum_required(VERSION 3.25)

foreach(required SHADER_DIR SHADERS OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "embed.cmake: -D${required}=... is missing")
  endif()
endforeach()

set(include_pattern "#include[ \t]+\"([^\"\n]*)\"")
string(REPLACE "," ";" shader_list "${SHADERS}")

set(body "")
foreach(name IN LISTS shader_list)
  if(NOT name MATCHES "^([a-z0-9_]+)\\.(vert|frag)$")
    message(FATAL_ERROR "${name}: a program's shader is named like mesh.vert or ui_text.frag")
  endif()
  set(path "${SHADER_DIR}/${name}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path}: shader listed in the build but not found")
  endif()
  file(READ "${path}" text)
  set(original "${text}")

  # Pieces in the order the file includes them; each at most once.
  set(pieces "")
  set(number 0)
  string(REGEX MATCHALL "${include_pattern}" directives "${text}")
  foreach(directive IN LISTS directives)
    string(REGEX REPLACE "${include_pattern}" "\\1" piece "${directive}")
    if(piece IN_LIST pieces)
      message(FATAL_ERROR "${path}: includes ${piece} twice")
    endif()
    if(NOT piece MATCHES "^[a-z0-9_]+\\.glsl$" OR NOT EXISTS "${SHADER_DIR}/${piece}")
      message(FATAL_ERROR "${path}: ${directive}: no shared piece ${SHADER_DIR}/${piece}")
    endif()
    file(READ "${SHADER_DIR}/${piece}" piece_text)
    if(piece_text MATCHES "${include_pattern}")
      message(FATAL_ERROR "${SHADER_DIR}/${piece}: a shared piece includes no other")
    endif()
    if(NOT piece_text MATCHES "\n$")
      string(APPEND piece_text "\n")
    endif()
    math(EXPR number "${number} + 1")
    list(APPEND pieces "${piece}")

    # The line after the directive, counted in the program's own file.
    string(FIND "${original}" "${directive}" at)
    string(SUBSTRING "${original}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks line)
    math(EXPR next "${line} + 2")
    string(REPLACE "${directive}" "#line 1 ${number}\n${piece_text}#line ${next} 0" text "${text}")
  endforeach()

  if(text MATCHES "\\)glsl\"")
    message(FATAL_ERROR "${path}: holds )glsl\", which would end its string early")
  endif()
  string(REGEX MATCHALL "[a-z0-9]+" words "${name}")
  set(constant "k")
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 0 1 first)
    string(SUBSTRING "${word}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND constant "${first}${rest}")
  endforeach()
  set(sources "0 ${name}")
  set(number 0)
  foreach(piece IN LISTS pieces)
    math(EXPR number "${number} + 1")
    string(APPEND sources ", ${number} ${piece}")
  endforeach()
  string(APPEND body "\n// Sources: ${sources}.\ninline constexpr const char* ${constant} = R\"glsl(#line 1 0\n${text})glsl\";\n")
endforeach()

set(header "// Written by src/backend/gl/shaders/embed.cmake from the files beside it: edit those.\n#pragma once\n\nnamespace eng::gl::shaders {\n${body}\n}  // namespace eng::gl::shaders\n")
# Rewritten only when it changes, so that a build with nothing new recompiles nothing.
file(WRITE "${OUTPUT}.new" "${header}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

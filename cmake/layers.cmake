# The layers of the engine are libraries, and each library compiles against an include folder
# that holds only its own layer (symlinks into src/platform): core sees core; the services see
# core and themselves; the headless backend adds itself; the SDL backend sees everything. So an
# include across a forbidden arrow is not found, and the game is never on a platform file's path.
set(ELF_LAYER_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# elf_layer_library(<target> <layer> FOLDERS <folders under src/platform>...)
function(elf_layer_library target layer)
  cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
  set(root ${ELF_LAYER_INCLUDE_ROOT}/${layer})
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    get_filename_component(parent ${root}/platform/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/platform/${folder} ${root}/platform/${folder} SYMBOLIC)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  if(NOT target STREQUAL "elf_core")
    elf_reuse_precompiled(${target})
  endif()
  elf_check_layers(${target})
  elf_unity(${target})
  # Component types and backend hooks register from static initialisers, so whatever links the
  # library keeps every object file of it.
  add_library(${target}_whole INTERFACE)
  target_link_libraries(${target}_whole INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()

# One precompiled header for the whole build, made by the core library.
function(elf_reuse_precompiled target)
  target_precompile_headers(${target} REUSE_FROM elf_core)
endfunction()

# Batches of files compiled as one, when asked for (ELF_UNITY; the presets do): a third of the
# compile time of a clean build. Files of one batch share their file-local names, so two files
# that define the same helper in an anonymous namespace cannot be batched together: rename one
# helper, or list the file here.
set(ELF_UNITY_ALONE
  src/ui/player_ui_controller.cpp)
list(TRANSFORM ELF_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/)
set(ELF_UNITY_BATCH 8 CACHE STRING "Files per unity batch")
# Our own batch files rather than CMake's: they include each source by a path relative to the
# batch file, so two clones of the repository compile the same text and share the compiler cache.
function(elf_unity target)
  if(NOT ELF_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(dir ${CMAKE_BINARY_DIR}/unity)
  set(kept)
  set(batch)
  set(count 0)
  set(index 0)
  foreach(source ${sources})
    get_source_file_property(own_definitions ${source} COMPILE_DEFINITIONS)
    if(NOT source MATCHES "\\.cpp$" OR source IN_LIST ELF_UNITY_ALONE OR own_definitions)
      list(APPEND kept ${source})
      continue()
    endif()
    file(RELATIVE_PATH relative ${dir} ${source})
    string(APPEND batch "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL ELF_UNITY_BATCH)
      file(CONFIGURE OUTPUT ${dir}/${target}_${index}.cpp CONTENT "${batch}")
      list(APPEND kept ${dir}/${target}_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(batch)
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    file(CONFIGURE OUTPUT ${dir}/${target}_${index}.cpp CONTENT "${batch}")
    list(APPEND kept ${dir}/${target}_${index}.cpp)
  endif()
  set_target_properties(${target} PROPERTIES SOURCES "${kept}")
endfunction()

# What the include folders cannot catch (SDL from game code, a game folder reaching a backend,
# an include of a platform folder from core, framework/ reaching the game) is checked by a
# script before anything compiles; it fails the build with file:line: and the rule.
file(GLOB_RECURSE ELF_CHECKED_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/layer_check.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${CMAKE_BINARY_DIR}/layer_check.stamp
    -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  DEPENDS ${ELF_CHECKED_FILES} ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking the include layers"
  VERBATIM)
add_custom_target(elf_layer_check DEPENDS ${CMAKE_BINARY_DIR}/layer_check.stamp)
function(elf_check_layers target)
  add_dependencies(${target} elf_layer_check)
endfunction()

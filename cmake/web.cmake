# The browser build: the same game compiled by Emscripten (scripts/web configures it with
# emcmake, against libraries it built into its cache). Read only under Emscripten's toolchain.

# Our layer libraries link whole; CMake 3.25 knows no whole-archive form for Emscripten.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The emscripten C++ library (libc++ 13) lacks <coroutine> and floating-point to_chars and
# from_chars: web/compat fills both in, found before the library's own headers.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(ELF_WEB_FONT "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"
  CACHE FILEPATH "The interface font packed into the browser build (scripts/web packs a subset)")

# A page has no system fonts, so no fontconfig: the interface font is packed with the content and
# backend/web has the lookup that finds none.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
if(ELF_UNITY)
  message(FATAL_ERROR "The browser build picks single files of the SDL backend: configure it without ELF_UNITY")
endif()

# The static SDL libraries export only their "-static" targets.
function(elf_web_alias_static name)
  if(NOT TARGET ${name}::${name} AND TARGET ${name}::${name}-static)
    add_library(${name}::${name} INTERFACE IMPORTED)
    set_target_properties(${name}::${name} PROPERTIES INTERFACE_LINK_LIBRARIES ${name}::${name}-static)
  endif()
endfunction()

# Called after the desktop targets exist: the browser backend joins the program, and the link
# packs the content and the font into the page's files.
function(elf_web_program target)
  get_target_property(sdl_sources elf_sdl SOURCES)
  list(FILTER sdl_sources EXCLUDE REGEX "/backend/sdl/system_font\\.cpp$")
  set_target_properties(elf_sdl PROPERTIES SOURCES "${sdl_sources}")
  elf_layer_library(elf_web web FOLDERS backend/web)
  target_link_libraries(elf_web PUBLIC elf_sdl_whole)
  target_link_libraries(${target} PRIVATE elf_web_whole)
  # SDL's script wants two helpers that emscripten 3.1.6 leaves out; a response file keeps the
  # '$' of their names away from the shell.
  set(funcs ${CMAKE_BINARY_DIR}/web_library_funcs.json)
  file(WRITE ${funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}"
    "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,cwrap,UTF8ToString]"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${ELF_WEB_FONT}@/content/fonts/interface.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${ELF_WEB_FONT})
endfunction()

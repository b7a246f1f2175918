# Folders of this checkout that programs and tests read at run time (ELF_TEST_CONTENT_DIR,
# ELF_FIXTURES_DIR). Only one generated file holds the absolute paths; the header that names them
# is the same in every checkout and is part of the precompiled header, so a compiler cache shared
# between clones still hits.
set(ELF_BUILD_PATHS_DIR ${CMAKE_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${ELF_BUILD_PATHS_DIR}/elf_build_paths.h CONTENT [[#pragma once
extern "C" const char elf_build_test_content_dir[];
extern "C" const char elf_build_fixtures_dir[];
#define ELF_TEST_CONTENT_DIR elf_build_test_content_dir
#define ELF_FIXTURES_DIR elf_build_fixtures_dir
]])
file(CONFIGURE OUTPUT ${ELF_BUILD_PATHS_DIR}/elf_build_paths.cpp CONTENT [[
extern "C" const char elf_build_test_content_dir[] = "@ELF_TEST_CONTENT_DIR@";
extern "C" const char elf_build_fixtures_dir[] = "@ELF_FIXTURES_DIR@";
]] @ONLY)
add_library(elf_build_paths STATIC ${ELF_BUILD_PATHS_DIR}/elf_build_paths.cpp)
target_include_directories(elf_build_paths PUBLIC ${ELF_BUILD_PATHS_DIR})
if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
  target_compile_options(elf_build_paths INTERFACE "SHELL:-include elf_build_paths.h")
endif()

# A compiler cache survives between builds and between checkouts on the same machine. Paths are
# cached relative to the checkout, so a fresh clone elsewhere hits what another one compiled;
# precompiled headers need the sloppiness and the preprocessing flag ccache documents.
find_program(ELF_CCACHE ccache)
find_program(ELF_ENV env)
if(ELF_CCACHE AND ELF_ENV AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${ELF_ENV} CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${ELF_CCACHE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-Xclang -fno-pch-timestamp)
  endif()
endif()

# MIDI output goes through the ALSA sequencer.
find_package(ALSA REQUIRED)
target_link_libraries(qv_platform PRIVATE ALSA::ALSA)
# GIF picture files are written with libgif.
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)
# Only its header is used at build time: the library is loaded by its SONAME when a GIF picture is
# first written (see GifEncoder.cpp), so a start does not load it.
target_include_directories(qv_platform PRIVATE ${GIF_INCLUDE_DIR})
file(REAL_PATH ${GIF_LIBRARY} _libgif_real)
get_filename_component(_libgif_name ${_libgif_real} NAME)
string(REGEX MATCH "^libgif\\.so\\.[0-9]+" QV_LIBGIF_SONAME "${_libgif_name}")
if(NOT QV_LIBGIF_SONAME)
  message(FATAL_ERROR "libgif's SONAME cannot be told from ${_libgif_real}")
endif()
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform/GifEncoder.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             QV_LIBGIF_SONAME="${QV_LIBGIF_SONAME}")

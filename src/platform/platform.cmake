# MIDI output goes through the ALSA sequencer. Only its headers are used at build time: the library
# is loaded by its SONAME when MIDI output is first opened (see MidiOutput.cpp), so a start does not
# load it.
find_package(ALSA REQUIRED)
target_include_directories(qv_platform PRIVATE ${ALSA_INCLUDE_DIRS})
file(REAL_PATH ${ALSA_LIBRARY} _libasound_real)
get_filename_component(_libasound_name ${_libasound_real} NAME)
string(REGEX MATCH "^libasound\\.so\\.[0-9]+" QV_LIBASOUND_SONAME "${_libasound_name}")
if(NOT QV_LIBASOUND_SONAME)
  message(FATAL_ERROR "ALSA's SONAME cannot be told from ${_libasound_real}")
endif()
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform/MidiOutput.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             QV_LIBASOUND_SONAME="${QV_LIBASOUND_SONAME}")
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

# MIDI output goes through the ALSA sequencer. Only its headers are used at build time: the library
# is loaded by its SONAME when MIDI output is first opened (see MidiOutput.cpp), so a start does not
# load it.
find_package(ALSA REQUIRED)
target_include_directories(qv_platform PRIVATE ${ALSA_INCLUDE_DIRS})
qv_soname_definition(${CMAKE_CURRENT_SOURCE_DIR}/platform/MidiOutput.cpp QV_LIBASOUND_SONAME ${ALSA_LIBRARY} libasound)
# GIF picture files are written with libgif.
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)
# Only its header is used at build time: the library is loaded by its SONAME when a GIF picture is
# first written (see GifEncoder.cpp), so a start does not load it.
target_include_directories(qv_platform PRIVATE ${GIF_INCLUDE_DIR})
qv_soname_definition(${CMAKE_CURRENT_SOURCE_DIR}/platform/GifEncoder.cpp QV_LIBGIF_SONAME ${GIF_LIBRARY} libgif)

# MIDI output goes through the ALSA sequencer.
find_package(ALSA REQUIRED)
target_link_libraries(qv_platform PRIVATE ALSA::ALSA)
# GIF picture files are written with libgif.
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
find_library(GIF_LIBRARY gif REQUIRED)
target_include_directories(qv_platform PRIVATE ${GIF_INCLUDE_DIR})
target_link_libraries(qv_platform PRIVATE ${GIF_LIBRARY})

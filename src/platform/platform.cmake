# MIDI output goes through the ALSA sequencer.
find_package(ALSA REQUIRED)
target_link_libraries(qv_platform PRIVATE ALSA::ALSA)

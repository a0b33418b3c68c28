# The media module: Qt Multimedia (with the sound, codec and network libraries it brings) in a
# library the program loads only when it first plays audio or video, so that a start does not load
# and relocate them (see platform/MediaPlayback.h). It links Qt alone and is found beside the
# program, or in this build's modules folder.
find_package(Qt6 REQUIRED COMPONENTS Multimedia MultimediaWidgets)
add_library(qv_media MODULE ${CMAKE_CURRENT_LIST_DIR}/QvMediaModule.cpp)
target_include_directories(qv_media PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(qv_media PRIVATE Qt6::Multimedia Qt6::MultimediaWidgets)
set_target_properties(qv_media PROPERTIES PREFIX "lib" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
qv_own_code_warnings(qv_media)
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform/MediaPlayback.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             QV_MEDIA_MODULE_DIR="${CMAKE_BINARY_DIR}/modules")
# Whatever links the platform can play media, so building it builds the module.
add_dependencies(qv_platform qv_media)

# Screen prototypes play audio and video from their scripts through Qt Multimedia.
find_package(Qt6 REQUIRED COMPONENTS Multimedia MultimediaWidgets)
target_link_libraries(qv_scripting PUBLIC Qt6::Multimedia Qt6::MultimediaWidgets)

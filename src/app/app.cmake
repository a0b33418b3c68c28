# The tool bar's pictures at the tool bar's size, made at build time by the program's own picture
# code with the Qt it is built with (apps/toolpictures), so that a start decodes and draws none of
# them. The generator compiles the few files that make the pictures rather than linking qv_app,
# which holds what it writes.
add_executable(qv_make_tool_pictures
  ${CMAKE_SOURCE_DIR}/apps/toolpictures/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/core/ToolBarPictureMaker.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/core/StandardToolIcon.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/core/MenuTable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/core/BuiltInIcons.cpp)
target_include_directories(qv_make_tool_pictures PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qv_make_tool_pictures PRIVATE qv_runtime qv_platform)
qv_own_code_warnings(qv_make_tool_pictures)

set(_tool_pictures ${CMAKE_CURRENT_BINARY_DIR}/generated/app/core/ToolBarPictureData.inc)
# A folder that only checks the sources with another compiler (scripts/front-end-check.py) takes
# the pictures another folder made rather than building the generator and what it links.
set(QV_TOOL_PICTURES_FROM "" CACHE FILEPATH "ToolBarPictureData.inc made by another build folder")
if(QV_TOOL_PICTURES_FROM)
  configure_file(${QV_TOOL_PICTURES_FROM} ${_tool_pictures} COPYONLY)
else()
  add_custom_command(OUTPUT ${_tool_pictures}
    COMMAND qv_make_tool_pictures ${_tool_pictures}
    DEPENDS qv_make_tool_pictures
    COMMENT "Making the tool bar's pictures"
    VERBATIM)
endif()
target_sources(qv_app PRIVATE ${_tool_pictures})
target_include_directories(qv_app PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)

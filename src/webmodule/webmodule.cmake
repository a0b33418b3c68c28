# The web module: Qt WebEngine (Chromium with its renderer processes) in a library the program loads
# only when it first shows a web page inside a window, so that a start neither loads nor relocates
# it (see platform/WebPageView.h). It links Qt alone and is found beside the program, or in this
# build's modules folder. Without Qt WebEngine the build goes on, and web pages show their address.
find_package(Qt6 QUIET COMPONENTS WebEngineWidgets)
if(TARGET Qt6::WebEngineWidgets)
  add_library(qv_web MODULE ${CMAKE_CURRENT_LIST_DIR}/QvWebModule.cpp)
  target_include_directories(qv_web PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(qv_web PRIVATE Qt6::WebEngineWidgets)
  set_target_properties(qv_web PROPERTIES PREFIX "lib" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
  qv_own_code_warnings(qv_web)
  set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform/WebPageView.cpp APPEND PROPERTY COMPILE_DEFINITIONS
               QV_WEB_MODULE_DIR="${CMAKE_BINARY_DIR}/modules")
  # Whatever links the platform can show web pages, so building it builds the module.
  add_dependencies(qv_platform qv_web)
else()
  message(STATUS "Qt WebEngine not found (Debian: qt6-webengine-dev): web pages show their address only")
endif()

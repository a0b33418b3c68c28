# The print module: Qt Print Support (the printer, its dialogs and the system's print plugin) in a
# library the program loads only when it first makes a printer, so that a start does not load and
# relocate it (see platform/Printing.h). It links Qt alone and is found beside the program, or in
# this build's modules folder.
add_library(qv_print MODULE ${CMAKE_CURRENT_LIST_DIR}/QvPrintModule.cpp)
target_include_directories(qv_print PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(qv_print PRIVATE Qt6::PrintSupport)
set_target_properties(qv_print PROPERTIES PREFIX "lib" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
qv_own_code_warnings(qv_print)
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/platform/Printing.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             QV_PRINT_MODULE_DIR="${CMAKE_BINARY_DIR}/modules")
# Whatever links the platform can print, so building it builds the module.
add_dependencies(qv_platform qv_print)

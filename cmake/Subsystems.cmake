# One library per subsystem folder under src/, in layer order. A subsystem links the platform
# layer and every lower-numbered subsystem that exists; nothing links upwards (higher layers register
# hooks at start-up instead).
set(QV_SUBSYSTEMS
  runtime app shapes diagram dictionary classmodel dicttools entrydialogs codegen
  structured objecttask requirements reports scripting statemodel screen help)

# The subsystem libraries are static, so that the programs load quickly. The sanitized test build
# makes them shared instead: every test, fuzz replay and benchmark program would otherwise carry its
# own instrumented copy of the whole system (a hundred to three hundred megabytes each, some sixteen
# gigabytes in all), where shared libraries keep one copy and link in a fraction of the time.
option(QV_SHARED_LIBS "Build the subsystem libraries as shared libraries" OFF)
if(QV_SHARED_LIBS)
  set(QV_LIBRARY_TYPE SHARED)
else()
  set(QV_LIBRARY_TYPE STATIC)
endif()

set(QV_WARNINGS -Wall -Wextra)
if(QV_WERROR)
  list(APPEND QV_WARNINGS -Werror)
endif()
# gcc 12 at -O3 reports overlapping copies inside std::string's operator+ that cannot happen
# (`s += "|" + other`); the false reports stopped a Release build with QV_WERROR.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QV_WARNINGS $<$<CONFIG:Release>:-Wno-restrict>)
endif()

# Libraries loaded by their SONAME when first used rather than linked (so that a start does not load
# them): defines `define`="<soname>" for the one source file that loads the library, read from the
# library file's real name up to its major version.
function(qv_soname_definition source define library_file stem)
  file(REAL_PATH ${library_file} _real)
  get_filename_component(_name ${_real} NAME)
  string(REGEX MATCH "^${stem}\\.so\\.[0-9]+" _soname "${_name}")
  if(NOT _soname)
    message(FATAL_ERROR "${stem}'s SONAME cannot be told from ${_real}")
  endif()
  set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS ${define}="${_soname}")
endfunction()

# Link options of the programs a user starts (and of the start the start-up benchmark times). Their
# relative relocations are packed into a table of bitmaps (DT_RELR, glibc 2.36 and binutils 2.38 on):
# Quorvane's 23,000 take 8 KB instead of 550 KB, so a start faults in fewer of its pages (ten fewer;
# measured on a virtual machine, a page fault costs 13 to 25 microseconds there). The loader does the
# same work either way. Where the linker cannot pack them, the usual table stays.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" QV_LINKER_PACKS_RELATIVE_RELOCS)
function(qv_program_link_options target)
  if(QV_LINKER_PACKS_RELATIVE_RELOCS)
    target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
endfunction()

# Warnings (errors with QV_WERROR) for our own code, and the shared precompiled headers.
function(qv_own_code_warnings target)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  qv_use_precompiled_headers(${target})
endfunction()

# With QV_PCH, the standard library and Qt headers that most files include are precompiled once and
# shared by every target (REUSE_FROM): the program code gets them from qv_platform, the tests the
# same plus GoogleTest from qv_testsupport. A file must still include what it uses. Off by default:
# with gcc 12 the header is about 200 MB with debug information, and loading it costs a file about
# 6 CPU-seconds, as much as parsing the Qt headers a typical file includes.
set(QV_PCH_HEADERS
  <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <string> <string_view>
  <utility> <vector>
  <QtCore/QString> <QtCore/QStringList> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QDir>
  <QtCore/QTimer> <QtCore/QPointer> <QtGui/QImage> <QtGui/QPainter>
  <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel>
  <QtWidgets/QPushButton> <QtWidgets/QCheckBox> <QtWidgets/QLineEdit> <QtWidgets/QListWidget>
  <QtWidgets/QTextEdit> <QtWidgets/QPlainTextEdit> <QtWidgets/QComboBox> <QtWidgets/QMenu>
  <QtWidgets/QBoxLayout> <QtWidgets/QGridLayout>)
set(QV_TEST_PCH_HEADERS ${QV_PCH_HEADERS} <QtCore/QTemporaryDir> <gtest/gtest.h>)

function(qv_use_precompiled_headers target)
  if(NOT QV_PCH)
    return()
  endif()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "MODULE_LIBRARY")
    return()
  endif()
  # gcc takes a precompiled header only from a unit built with the same code-generation flags and
  # macros, and a shared library defines its own export macro. clang takes the one header in every
  # unit: every unit is position independent already (Qt asks for it), and the export macros are
  # no header's business.
  if(_type STREQUAL "SHARED_LIBRARY" AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  if(target STREQUAL "qv_platform")
    target_precompile_headers(${target} PRIVATE ${QV_PCH_HEADERS})
  elseif(target STREQUAL "qv_testsupport")
    target_precompile_headers(${target} PRIVATE ${QV_TEST_PCH_HEADERS})
  elseif(target MATCHES "^test_|^qv_.*testsupport$")
    target_precompile_headers(${target} REUSE_FROM qv_testsupport)
  else()
    target_precompile_headers(${target} REUSE_FROM qv_platform)
  endif()
endfunction()

# Library build: with QV_UNITY_LIBS the files of each subsystem library are compiled a batch at a
# time in one unit, so that the Qt and standard headers they all include are parsed once per batch
# instead of once per file; in the sanitized test build this takes most of the CPU time off the
# libraries. A file whose file-local names (an anonymous namespace, a `static` or a namespace-scope
# constant) another file of its batch also defines is listed in cmake/UnityExclusions.cmake and
# compiled alone. A new clash shows as a redefinition of `{anonymous}::<name>`, or as an ambiguous
# call where a neighbour's `using namespace` brings in a header's name, in a unity_*.cxx: give the
# helper a name of its own or list the file. Every file still compiles alone (-DQV_UNITY_LIBS=OFF).
# On in the sanitized test build (`setup.sh test`), off by default so that a plain build compiles
# only the files a change touches.
option(QV_UNITY_LIBS "Compile the files of each subsystem library in batches" OFF)
set(QV_UNITY_LIB_BATCH 8 CACHE STRING "Library files per unit with QV_UNITY_LIBS")
include(${CMAKE_CURRENT_LIST_DIR}/UnityExclusions.cmake)
function(qv_unity_library target)
  if(NOT QV_UNITY_LIBS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QV_UNITY_LIB_BATCH})
  # A unit includes its files, and GCC then warns of a class in one of them that holds a type of
  # the file's anonymous namespace, as it would of a header's; compiled alone the file is fine.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  foreach(_file IN LISTS QV_UNITY_EXCLUSIONS)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/src/${_file} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# Sources of a folder, searched recursively so that a subsystem can grow sub-folders by concern.
function(qv_collect_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

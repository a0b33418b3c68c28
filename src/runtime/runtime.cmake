# Project folders are packed into standard zip archives (deflate through zlib). Found through
# pkg-config: Debian's CMake package file for libzip insists on the separate libzip tools.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Only its headers are used at build time: the library itself is loaded by its SONAME when an
# archive is first packed or unpacked (see ZipFolders.cpp), so a start does not load it.
target_include_directories(qv_runtime PRIVATE ${LIBZIP_INCLUDE_DIRS})
find_library(QV_LIBZIP_FILE NAMES zip HINTS ${LIBZIP_LIBRARY_DIRS} REQUIRED)
qv_soname_definition(${CMAKE_CURRENT_SOURCE_DIR}/runtime/archives/ZipFolders.cpp QV_LIBZIP_SONAME ${QV_LIBZIP_FILE} libzip)

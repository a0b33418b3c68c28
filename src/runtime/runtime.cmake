# Project folders are packed into standard zip archives (deflate through zlib). Found through
# pkg-config: Debian's CMake package file for libzip insists on the separate libzip tools.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Only its headers are used at build time: the library itself is loaded by its SONAME when an
# archive is first packed or unpacked (see ZipFolders.cpp), so a start does not load it.
target_include_directories(qv_runtime PRIVATE ${LIBZIP_INCLUDE_DIRS})
find_library(QV_LIBZIP_FILE NAMES zip HINTS ${LIBZIP_LIBRARY_DIRS} REQUIRED)
qv_soname_definition(${CMAKE_CURRENT_SOURCE_DIR}/runtime/archives/ZipFolders.cpp QV_LIBZIP_SONAME ${QV_LIBZIP_FILE} libzip)

# XML exchanged with other tools (Document From XML) is read by libxml2: every encoding a
# declaration may name, every reference decoded, and a file that is not well-formed refused with
# the place of its fault. The program's own stored XML keeps its own fast reader. As libzip, only
# its headers are used at build time; it is loaded by its SONAME when such a file is first read.
find_package(LibXml2 REQUIRED)
target_include_directories(qv_runtime PRIVATE ${LIBXML2_INCLUDE_DIRS})
qv_soname_definition(${CMAKE_CURRENT_SOURCE_DIR}/runtime/xml/WellFormedXML.cpp QV_LIBXML2_SONAME ${LIBXML2_LIBRARY} libxml2)

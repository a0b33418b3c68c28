# Project folders are packed into standard zip archives (deflate through zlib). Found through
# pkg-config: Debian's CMake package file for libzip insists on the separate libzip tools.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(qv_runtime PRIVATE PkgConfig::LIBZIP)

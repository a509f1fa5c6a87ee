# What `cmake --install` puts where, and the packages CPack makes of it:
#
#   cmake --install build --prefix /usr/local     the programs, manual pages and documents
#   (cd build && cpack -G DEB)                    nc2cl_VERSION_ARCH.deb (a Release build)
#   (cd build-windows && cpack -G ZIP)            nc2cl-VERSION-win64.zip (the Windows build)
#
# On Linux the programs go to bin/, their manual pages to share/man/man1/,
# the README, its pictures and the examples to share/doc/nc2cl/. On Windows
# everything stands in one folder, the one the zip unpacks to: the programs
# beside README.txt (the README with CR LF line ends, for Notepad) and the
# examples, so that double-clicking nc2cl.exe there converts them.
include(GNUInstallDirs)

set(NC2CL_INSTALLED_PROGRAMS nc2cl clview ncsplit)

if(WIN32)
  set(NC2CL_PROGRAM_DIR .)
  set(NC2CL_DOCUMENT_DIR .)
else()
  set(NC2CL_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
  set(NC2CL_DOCUMENT_DIR ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS ${NC2CL_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${NC2CL_PROGRAM_DIR})

file(GLOB NC2CL_EXAMPLE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*)
install(FILES ${NC2CL_EXAMPLE_FILES} DESTINATION ${NC2CL_DOCUMENT_DIR}/examples)
# The pictures the README shows, where its links look for them.
file(GLOB NC2CL_README_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/*.png)
install(FILES ${NC2CL_README_PICTURES} DESTINATION ${NC2CL_DOCUMENT_DIR}/doc)

if(WIN32)
  # Read again whenever the README changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
  file(READ ${PROJECT_SOURCE_DIR}/README.md NC2CL_README_TEXT)
  string(REPLACE "\r\n" "\n" NC2CL_README_TEXT "${NC2CL_README_TEXT}")
  string(REPLACE "\n" "\r\n" NC2CL_README_TEXT "${NC2CL_README_TEXT}")
  file(WRITE ${PROJECT_BINARY_DIR}/README.txt "${NC2CL_README_TEXT}")
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION ${NC2CL_DOCUMENT_DIR})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${NC2CL_DOCUMENT_DIR})
  foreach(program IN LISTS NC2CL_INSTALLED_PROGRAMS)
    install(FILES ${PROJECT_SOURCE_DIR}/doc/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME nc2cl)
set(CPACK_PACKAGE_VENDOR "nc2cl maintainers")
set(CPACK_PACKAGE_CONTACT "nc2cl maintainers <maintainers@users.noreply.c-seed-855fb09a.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converts H33 and H55 NC part programs into APT cutter-location files")
set(CPACK_PACKAGE_DESCRIPTION
    "nc2cl converts NC part programs of the H33 and H55 controllers into
cutter-location files in APT notation, in a dialogue or for many files at
once. clview sums up such a file, checks it against its part program and
draws the path as SVG; ncsplit splits the arcs of a part program that the
converter cannot follow into one block per quadrant.")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
# CPack names a MinGW build win32 whatever its width.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C and C++ run-time libraries the programs link, with the versions
# dpkg-shlibdeps (package dpkg-dev) reads from their symbols.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)

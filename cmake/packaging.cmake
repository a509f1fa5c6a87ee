# What `cmake --install` puts where, and the packages CPack makes of it:
#
#   cmake --install build --prefix /usr/local     the programs, manual pages and documents
#   (cd build && cpack -G DEB)                    nc2cl_VERSION_ARCH.deb (a Release build)
#   (cd build-windows && cpack -G ZIP)            nc2cl-VERSION-win64.zip (the Windows build)
#
# On Linux the programs go to bin/, their manual pages (compressed) to
# share/man/man1/, the README's user part, the operator's guide in Russian and
# in English, the examples, the copyright and the changelog to
# share/doc/nc2cl/, and the user's reference with its pictures to
# share/doc/nc2cl/doc/, where the README's links look for them. On Windows
# everything stands in one folder, the one the zip unpacks to: the programs
# beside README.txt and the two guides (plain text for Notepad), the
# reference in doc\ and the examples, so that double-clicking nc2cl.exe there
# converts them. Neither holds the developer's part of the README.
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
# The pictures the reference shows, beside it.
file(GLOB NC2CL_README_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/*.png)
install(FILES ${NC2CL_README_PICTURES} DESTINATION ${NC2CL_DOCUMENT_DIR}/doc)

# What a user reads, as plain text: the guide in Russian and in English, the
# reference, and the README's user part (the README from its marker line on:
# the build commands above it are for developers). The Markdown sources are written to
# read as they stand (no tables, lines of at most 78 characters), so the text
# is the source's own bytes; for Notepad on Windows with CR LF line ends and
# a byte order mark, which tells it UTF-8. Made when CMake runs, and again
# whenever a source changes.
string(ASCII 239 187 191 NC2CL_BYTE_ORDER_MARK)
set(NC2CL_README_USER_MARKER "<!-- README.txt: the user's part, from here on -->\n")

# OUTPUT from SOURCE; USER_PART keeps only the README's user part (its title,
# then what follows the marker); NOTEPAD makes the line ends CR LF and puts
# the byte order mark in front.
function(nc2cl_user_text source output)
  cmake_parse_arguments(PARSE_ARGV 2 arg "USER_PART;NOTEPAD" "" "")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  if(arg_USER_PART)
    string(FIND "${text}" "${NC2CL_README_USER_MARKER}" marker)
    string(FIND "${text}" "\n" title_end)
    if(marker EQUAL -1)
      message(FATAL_ERROR "${source} has no line \"${NC2CL_README_USER_MARKER}\"")
    endif()
    string(LENGTH "${NC2CL_README_USER_MARKER}" marker_length)
    math(EXPR user_start "${marker} + ${marker_length}")
    string(SUBSTRING "${text}" 0 ${title_end} title)
    string(SUBSTRING "${text}" ${user_start} -1 user_part)
    set(text "${title}\n\n${user_part}")
  endif()
  if(arg_NOTEPAD)
    string(REPLACE "\n" "\r\n" text "${text}")
    set(text "${NC2CL_BYTE_ORDER_MARK}${text}")
  endif()
  file(WRITE ${output} "${text}")
endfunction()

set(NC2CL_GUIDES ${PROJECT_BINARY_DIR}/guide.ru.txt ${PROJECT_BINARY_DIR}/guide.en.txt)
nc2cl_user_text(${PROJECT_SOURCE_DIR}/doc/guide.ru.md ${PROJECT_BINARY_DIR}/guide.ru.txt NOTEPAD)
nc2cl_user_text(${PROJECT_SOURCE_DIR}/doc/guide.en.md ${PROJECT_BINARY_DIR}/guide.en.txt NOTEPAD)
install(FILES ${NC2CL_GUIDES} DESTINATION ${NC2CL_DOCUMENT_DIR})
nc2cl_user_text(${PROJECT_SOURCE_DIR}/doc/reference.md ${PROJECT_BINARY_DIR}/reference.txt NOTEPAD)

if(WIN32)
  nc2cl_user_text(${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/README.txt USER_PART NOTEPAD)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION ${NC2CL_DOCUMENT_DIR})
  install(FILES ${PROJECT_BINARY_DIR}/reference.txt DESTINATION ${NC2CL_DOCUMENT_DIR}/doc)
else()
  nc2cl_user_text(${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/README.user.md USER_PART)
  install(FILES ${PROJECT_BINARY_DIR}/README.user.md DESTINATION ${NC2CL_DOCUMENT_DIR} RENAME README.md)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/reference.md DESTINATION ${NC2CL_DOCUMENT_DIR}/doc)
  # The manual pages and the changelog compressed as Debian keeps them:
  # gzip -9n, without the name and time, so that the same page gives the same
  # bytes. The copyright file stays plain.
  find_program(NC2CL_GZIP gzip REQUIRED)
  set(NC2CL_COMPRESSED_DOCS)
  foreach(program IN LISTS NC2CL_INSTALLED_PROGRAMS)
    set(page ${PROJECT_SOURCE_DIR}/doc/man/${program}.1)
    set(compressed ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E copy ${page} ${PROJECT_BINARY_DIR}/man/${program}.1
      COMMAND ${NC2CL_GZIP} -9nf ${PROJECT_BINARY_DIR}/man/${program}.1
      DEPENDS ${page}
      VERBATIM)
    list(APPEND NC2CL_COMPRESSED_DOCS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/changelog ${PROJECT_BINARY_DIR}/changelog
    COMMAND ${NC2CL_GZIP} -9nf ${PROJECT_BINARY_DIR}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/changelog
    VERBATIM)
  list(APPEND NC2CL_COMPRESSED_DOCS ${changelog})
  add_custom_target(nc2cl_compressed_docs ALL DEPENDS ${NC2CL_COMPRESSED_DOCS})
  install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/doc/copyright DESTINATION ${NC2CL_DOCUMENT_DIR})
endif()

set(CPACK_PACKAGE_NAME nc2cl)
set(CPACK_PACKAGE_VENDOR "nc2cl maintainers")
set(CPACK_PACKAGE_CONTACT "nc2cl maintainers <maintainers@users.noreply.c-seed-855fb09a.example>")
# Debian's synopsis is a phrase, not a sentence; the long description says
# what the package holds for whom, in lines below 80 characters.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter of H33 and H55 NC part programs into APT cutter-location files")
set(CPACK_PACKAGE_DESCRIPTION
    "nc2cl converts NC part programs of the H33 and H55 controllers into
cutter-location files in APT notation, in its Russian dialogue, for files
dropped on it, or for many files at once from the command line. clview sums
up such a file (path length, machining time, extent), judges whether the
part program is written for these controllers at all, checks the file
against it and draws the path as SVG; ncsplit splits the arcs of a part
program that the converter cannot follow into one block per quadrant.
The operator's guide, in Russian and in English, is in /usr/share/doc/nc2cl.")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
# CPack names a MinGW build win32 whatever its width.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Programs for engineering work (CAD and CAM) stand in Debian's science section.
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C and C++ run-time libraries the programs link, with the versions
# dpkg-shlibdeps (package dpkg-dev) reads from their symbols.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)

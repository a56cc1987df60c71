# install.cmake -- run by `cmake --install` and by CPack: writes the
# launcher and the manual page for the prefix being installed to, which is
# only known now (`cmake --install --prefix` may change it after the build was
# configured). The top-level install section sets pagoda_layout (plain, or
# debian for the package), pagoda_source, pagoda_build, pagoda_version and the
# four folders, each relative to the prefix or absolute. The package also
# gets the compressed manual page, the copyright file and the changelog that
# Debian asks of every package.
foreach(dir bindir gamedir datadir mandir)
  if(NOT IS_ABSOLUTE "${pagoda_${dir}}")
    set(pagoda_${dir} "${CMAKE_INSTALL_PREFIX}/${pagoda_${dir}}")
  endif()
endforeach()

# The launcher finds the game and its pictures from its own place, so the
# installed tree keeps working wherever it is copied as a whole; DESTDIR is
# added by file(INSTALL) below and never appears inside.
file(RELATIVE_PATH togame "${pagoda_bindir}" "${pagoda_gamedir}/pagoda")
file(RELATIVE_PATH todata "${pagoda_bindir}" "${pagoda_datadir}")
if(todata STREQUAL "")
  set(todata ".")
endif()
set(datapath "${pagoda_datadir}/data")
set(out "${pagoda_build}/desktop/${pagoda_layout}")
configure_file("${pagoda_source}/desktop/pagoda.in" "${out}/pagoda" @ONLY)
configure_file("${pagoda_source}/desktop/pagoda.6.in" "${out}/pagoda.6" @ONLY)
file(INSTALL DESTINATION "${pagoda_bindir}" TYPE PROGRAM FILES "${out}/pagoda")
if(NOT pagoda_layout STREQUAL debian)
  file(INSTALL DESTINATION "${pagoda_mandir}/man6" TYPE FILE FILES "${out}/pagoda.6")
  return()
endif()

# gzip -9n: no name and no time inside, so the same input gives the same bytes.
function(gzipped from to)
  execute_process(COMMAND gzip -9nc "${from}" OUTPUT_FILE "${to}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${from} failed")
  endif()
endfunction()
gzipped("${out}/pagoda.6" "${out}/pagoda.6.gz")
gzipped("${pagoda_source}/desktop/changelog" "${out}/changelog.gz")

# The copyright file in Debian's machine-readable form: the licence's text
# after its copyright line, each line indented, empty lines as " .".
file(STRINGS "${pagoda_source}/LICENSE" licence)
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nUpstream-Name: Pagoda\n\nFiles: *\n")
set(body OFF)
foreach(line IN LISTS licence)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    string(APPEND copyright "Copyright: ${CMAKE_MATCH_1}\nLicense: Expat\n")
    set(body ON)
  elseif(body AND line STREQUAL "")
    string(APPEND copyright " .\n")
  elseif(body)
    string(APPEND copyright " ${line}\n")
  endif()
endforeach()
string(REPLACE "License: Expat\n .\n" "License: Expat\n" copyright "${copyright}")
file(WRITE "${out}/copyright" "${copyright}")

file(INSTALL DESTINATION "${pagoda_mandir}/man6" TYPE FILE FILES "${out}/pagoda.6.gz")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/pagoda" TYPE FILE
     FILES "${out}/copyright" "${out}/changelog.gz")

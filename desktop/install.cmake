# install.cmake -- run by `cmake --install`: writes the launcher and the
# manual page for the prefix being installed to, which is only known now
# (`cmake --install --prefix` may change it after the build was configured).
# The top-level install section sets pagoda_source, pagoda_build and the
# three folders, each relative to the prefix or absolute.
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
configure_file("${pagoda_source}/desktop/pagoda.in" "${pagoda_build}/desktop/pagoda" @ONLY)
configure_file("${pagoda_source}/desktop/pagoda.6.in" "${pagoda_build}/desktop/pagoda.6" @ONLY)
file(INSTALL DESTINATION "${pagoda_bindir}" TYPE PROGRAM FILES "${pagoda_build}/desktop/pagoda")
file(INSTALL DESTINATION "${pagoda_mandir}/man6" TYPE FILE FILES "${pagoda_build}/desktop/pagoda.6")

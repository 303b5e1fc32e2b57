# The Debian package of a shop's workstation, made by `cpack -G DEB` in the build folder:
# velmora_<version>_amd64.deb. The program lives in /usr/lib/velmora with report/ and images/ beside
# it (it finds them there); /usr/bin holds the commands. Settings and the till's files are the
# user's own (see data/AppPaths.h), so the package carries none and a purge leaves them alone.
include(GNUInstallDirs)
set(VELMORA_LIBDIR lib/velmora)

install(TARGETS velmora RUNTIME DESTINATION ${VELMORA_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/report ${CMAKE_SOURCE_DIR}/images DESTINATION ${VELMORA_LIBDIR}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin)
  execute_process(COMMAND ${CMAKE_COMMAND} -E create_symlink ../${VELMORA_LIBDIR}/velmora
                  \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/velmora)")
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/velmora-server-setup.sh DESTINATION bin RENAME velmora-server-setup)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/velmora.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/images/kasir.png DESTINATION share/icons/hicolor/256x256/apps RENAME velmora.png)
# The package's changelog, compressed as Debian wants it (no name or time inside, so it does not
# change from build to build).
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION share/doc/velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Velmora <support@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kasir dan administrasi toko di atas satu database MariaDB")
set(CPACK_PACKAGE_DESCRIPTION "Penjualan di kasir, pembelian, stok, laporan dan pemeliharaan database toko
untuk beberapa komputer yang memakai satu server MariaDB.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links come from dpkg-shlibdeps; the pieces it loads or runs by name are
# named here: the SQLite driver (the till's store), the window plugins, the backup/restore clients.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, mariadb-client")
include(CPack)

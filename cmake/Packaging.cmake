# Install rules of the game (and the server, when it is built) and their Debian packages.
#
# One CPack configuration with DEB component packaging: each install component becomes one
# package (game → pelto, server → pelto-server). Both share the version, the maintainer and a
# single `cpack` run, and shlibdeps works out each package's Depends from its own binaries.
# `make package` (or `cpack` in the build folder) writes pelto_<version>_<arch>.deb and
# pelto-server_<version>_<arch>.deb; tests/package/packages.sh checks them.
include(GNUInstallDirs)

# The release day of this version (metainfo, changelog, man page dates); the version itself is
# project()'s, set once in CMakeLists.txt.
set(PELTO_RELEASE_DATE 2027-01-02)
set(PELTO_MAINTAINER "The pelto developers <dev@pelto.example>")
set(PELTO_METAINFO_ID example.pelto.pelto)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
execute_process(COMMAND date -u -R -d "${PELTO_RELEASE_DATE}" OUTPUT_VARIABLE PELTO_RELEASE_RFC2822
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u +%s -d "${PELTO_RELEASE_DATE}" OUTPUT_VARIABLE PELTO_RELEASE_EPOCH
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
find_program(PELTO_RSVG rsvg-convert REQUIRED)
find_program(PELTO_HELP2MAN help2man REQUIRED)

# A native package's changelog.gz: configured, then gzipped without a time stamp.
function(pelto_changelog package)
  set(PELTO_PACKAGE ${package})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${pkg_out}/${package}/changelog @ONLY)
  add_custom_command(OUTPUT ${pkg_out}/${package}/changelog.gz
    COMMAND gzip -9nkf ${pkg_out}/${package}/changelog
    DEPENDS ${pkg_out}/${package}/changelog VERBATIM)
  set(pelto_packaging_outputs ${pelto_packaging_outputs} ${pkg_out}/${package}/changelog.gz PARENT_SCOPE)
endfunction()

# A program's man page, written from its --help by help2man once the program is built.
function(pelto_manpage target section name include)
  set(out ${pkg_out}/${target}.${section}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${PELTO_RELEASE_EPOCH}
      bash ${CMAKE_SOURCE_DIR}/packaging/make_manpage.sh $<TARGET_FILE:${target}> ${section} ${name} "${include}" ${out}
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/packaging/make_manpage.sh ${include} VERBATIM)
  set(pelto_packaging_outputs ${pelto_packaging_outputs} ${out} PARENT_SCOPE)
endfunction()

# Files of one package's /usr/share/doc folder.
function(pelto_docs package component)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${pkg_out}/${package}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    COMPONENT ${component})
endfunction()

set(pelto_packaging_outputs "")
set(pelto_icon_sizes 16 24 32 48 64 128 256 512)

# The game: the program, its web-view helper, res/, the menu entry, icons, metainfo, man page.
# Debian keeps games in /usr/games; res/ is still ../share/pelto/res from there.
install(TARGETS pelto RUNTIME DESTINATION games COMPONENT game)
if(TARGET pelto-webview)
  # The game looks for it beside its own executable.
  install(TARGETS pelto-webview RUNTIME DESTINATION games COMPONENT game)
  add_custom_command(OUTPUT ${pkg_out}/pelto-webview.6.gz
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/pelto-webview.6 > ${pkg_out}/pelto-webview.6.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/pelto-webview.6)
  list(APPEND pelto_packaging_outputs ${pkg_out}/pelto-webview.6.gz)
  install(FILES ${pkg_out}/pelto-webview.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
endif()
install(DIRECTORY res/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pelto/res COMPONENT game
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  PATTERN houseWall/jquery.* EXCLUDE)
# The wall page's jQuery is Debian's own (libjs-jquery, the same file the checkout copies), so
# the system's security updates reach it.
set(pelto_jquery_link "${CMAKE_INSTALL_DATADIR}/pelto/res/houseWall/jquery.min.js")
install(CODE "file(CREATE_LINK ../../../javascript/jquery/jquery.min.js
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${pelto_jquery_link}\" SYMBOLIC)" COMPONENT game)
install(FILES packaging/pelto.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
configure_file(packaging/pelto.metainfo.xml.in ${pkg_out}/${PELTO_METAINFO_ID}.metainfo.xml @ONLY)
install(FILES ${pkg_out}/${PELTO_METAINFO_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

set(icon_outputs ${pkg_out}/icons/pelto.svg)
foreach(n ${pelto_icon_sizes})
  list(APPEND icon_outputs ${pkg_out}/icons/${n}x${n}/pelto.png)
  install(FILES ${pkg_out}/icons/${n}x${n}/pelto.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${n}x${n}/apps
    COMPONENT game)
endforeach()
install(FILES ${pkg_out}/icons/pelto.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/make_icons.sh ${CMAKE_SOURCE_DIR} ${pkg_out}/icons
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/make_icons.sh ${CMAKE_SOURCE_DIR}/assets/art/svg/characters/chara_01_01_head.svg
    ${CMAKE_SOURCE_DIR}/assets/art/svg/characters/chara_01_01_bow.svg VERBATIM)
list(APPEND pelto_packaging_outputs ${icon_outputs})

pelto_manpage(pelto 6 "casual physics puzzle game: bounce arrows to hit every girl" ${CMAKE_SOURCE_DIR}/packaging/pelto.h2m)
install(FILES ${pkg_out}/pelto.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
pelto_changelog(pelto)
pelto_docs(pelto game)
set(pelto_components game)

# The server, when this tree builds it: the program, its unit running as its own user, a default
# config in /etc, the game's asset folder to serve, man page.
if(TARGET pelto-server)
  set(srv ${CMAKE_SOURCE_DIR}/packaging/server)
  target_include_directories(pelto-server PRIVATE ${CMAKE_BINARY_DIR}/generated)
  install(TARGETS pelto-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  install(DIRECTORY res/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pelto-server/assets COMPONENT server
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  # Debian 12 keeps units in /lib (its /usr merge moves none of them yet) and conffiles in /etc.
  install(FILES ${srv}/pelto-server.service DESTINATION /lib/systemd/system COMPONENT server)
  install(FILES ${srv}/pelto-server.conf DESTINATION /etc/pelto-server COMPONENT server)
  install(FILES ${srv}/sysusers.conf DESTINATION lib/sysusers.d RENAME pelto-server.conf COMPONENT server)
  pelto_manpage(pelto-server 8 "ranking, time and asset server of the game pelto" ${srv}/server.h2m)
  install(FILES ${pkg_out}/pelto-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server)
  pelto_changelog(pelto-server)
  pelto_docs(pelto-server server)
  list(APPEND pelto_components server)

  set(CPACK_DEBIAN_SERVER_PACKAGE_NAME pelto-server)
  set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
  # The postinst makes the system user with systemd-sysusers, or adduser where that is missing;
  # deb-systemd-helper and deb-systemd-invoke come with init-system-helpers.
  set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, init-system-helpers (>= 1.54~)")
  set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS redis-server)
  set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${srv}/conffiles ${srv}/postinst ${srv}/prerm ${srv}/postrm)
  set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_COMPONENT_SERVER_DESCRIPTION "ranking, time and asset server of the game pelto
The online side of pelto in one program: event rankings among players, kept
in Redis or in a SQLite file, the time document the game checks its clock
against, and the asset folder the game downloads its master data from. Runs as
a systemd service under its own user; settings in
/etc/pelto-server/pelto-server.conf.")
endif()

add_custom_target(pelto_packaging_files ALL DEPENDS ${pelto_packaging_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelto)
set(CPACK_PACKAGE_VENDOR "The pelto developers")
set(CPACK_PACKAGE_CONTACT "${PELTO_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${pelto_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELTO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://pelto.example/)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME pelto)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The default font setting names IPA Gothic; links and shares open through xdg-open.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-ipafont-gothic, libjs-jquery")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_COMPONENT_GAME_DESCRIPTION "casual physics puzzle game: bounce arrows to hit every girl
A bow-holding figure stands at a fixed spot; drag away from it to aim, and a
dotted line predicts the flight and its bounces. Arrows are few, fly under
gravity and bounce off walls and gimmicks, and every girl on the stage must be
hit to clear it. Areas open as stages are cleared, event stages have rankings,
and a gacha fills a collection of characters.")

include(CPack)

if(PELTO_TESTS)
  # Builds the packages into a temporary folder and runs what they unpack (tests/package/).
  add_test(NAME package.debs COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/packages.sh ${CMAKE_BINARY_DIR}
    ${CMAKE_CPACK_COMMAND} "${pelto_components}")
  set_tests_properties(package.debs PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
endif()

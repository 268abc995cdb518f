# Install rules and the Debian packages (cpack -G DEB in a Release build):
#   salvo         the game, its generated art and sound, the packaged data, a desktop entry,
#                 an icon and AppStream metadata
#   salvo-server  the service, run by systemd as its own user on SQLite in /var/lib/salvo-server,
#                 its settings in /etc/salvo-server
# The install folders follow Debian's layout for games; the game finds its data folder relative
# to its executable (SALVO_INSTALL_DATA_FROM_BIN), so a relocated prefix works too.

set(SALVO_INSTALL_GAME_BINDIR games)
set(SALVO_INSTALL_GAME_DATADIR share/games/salvo)
file(RELATIVE_PATH SALVO_INSTALL_DATA_FROM_BIN
     /prefix/${SALVO_INSTALL_GAME_BINDIR} /prefix/${SALVO_INSTALL_GAME_DATADIR})
target_compile_definitions(salvo_platform PRIVATE PLATFORM_INSTALL_DATA_DIR="${SALVO_INSTALL_DATA_FROM_BIN}")

set(SALVO_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(SALVO_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${SALVO_PACKAGING_OUT})

# Debian wants each (native) package's changelog gzipped without a time stamp, beside its copyright.
function(salvo_package_docs component package)
  set(changelog ${SALVO_PACKAGING_OUT}/${package}/changelog)
  string(TIMESTAMP when "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${changelog}
       "${package} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
       "  * Built from the Salvo source tree.\n\n"
       " -- ${CPACK_PACKAGE_CONTACT}  ${when}\n")
  execute_process(COMMAND gzip -9nf ${changelog})
  install(FILES ${changelog}.gz ${SALVO_PACKAGING_DIR}/copyright
          DESTINATION share/doc/${package} COMPONENT ${component})
endfunction()

function(salvo_man_page component page section)
  execute_process(COMMAND gzip -9nc ${SALVO_PACKAGING_DIR}/${page}.${section}
                  OUTPUT_FILE ${SALVO_PACKAGING_OUT}/${page}.${section}.gz)
  install(FILES ${SALVO_PACKAGING_OUT}/${page}.${section}.gz
          DESTINATION share/man/man${section} COMPONENT ${component})
endfunction()

set(CPACK_PACKAGE_CONTACT "Salvo developers <developers@salvo.invalid>")

# ---- the game ----
install(TARGETS salvo RUNTIME DESTINATION ${SALVO_INSTALL_GAME_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${SALVO_INSTALL_GAME_DATADIR}/assets
        COMPONENT game PATTERN "*.stamp" EXCLUDE)
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/StreamingAssets/
        DESTINATION ${SALVO_INSTALL_GAME_DATADIR}/StreamingAssets COMPONENT game)
install(FILES ${SALVO_PACKAGING_DIR}/salvo.desktop DESTINATION share/applications COMPONENT game)
configure_file(${SALVO_PACKAGING_DIR}/salvo.metainfo.xml ${SALVO_PACKAGING_OUT}/salvo.metainfo.xml @ONLY)
install(FILES ${SALVO_PACKAGING_OUT}/salvo.metainfo.xml DESTINATION share/metainfo COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/assets/Sprites/${SALVO_APP_ICON}
        DESTINATION share/icons/hicolor/512x512/apps RENAME salvo.png COMPONENT game)
salvo_package_docs(game salvo)
salvo_man_page(game salvo 6)
set(SALVO_COMPONENTS game)

# ---- the service ----
if(TARGET salvo-server)
  install(TARGETS salvo-server RUNTIME DESTINATION bin COMPONENT server)
  install(FILES ${SALVO_PACKAGING_DIR}/salvo-server.service DESTINATION /lib/systemd/system COMPONENT server)
  install(FILES ${SALVO_PACKAGING_DIR}/salvo-server.conf DESTINATION /etc/salvo-server COMPONENT server)
  salvo_package_docs(server salvo-server)
  salvo_man_page(server salvo-server 8)
  list(APPEND SALVO_COMPONENTS server)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME salvo)
set(CPACK_PACKAGE_VENDOR "The Salvo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${SALVO_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://salvo.invalid/")
set(CPACK_DEBIAN_GAME_PACKAGE_NAME salvo)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The font is found through fontconfig; any of the three will do.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-quicksand | fonts-comfortaa | fonts-dejavu-core")
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "portrait ball shooter\nDrag to aim, release to fire a volley of every ball you own, wear the\nnumbered blocks down and survive as the rows march down one step per turn.\nBonuses, a rocket, levels, coins, ball skins, a shop and a leaderboard\nsit around that core.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME salvo-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "shared boards for the Salvo game\nThe service players share: players, submitted runs, replay verification\nwith the game's own simulation and the boards of verified scores, over\nHTTP(S) on an embedded SQLite store.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${SALVO_PACKAGING_DIR}/server/postinst ${SALVO_PACKAGING_DIR}/server/prerm
    ${SALVO_PACKAGING_DIR}/server/postrm ${SALVO_PACKAGING_DIR}/server/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

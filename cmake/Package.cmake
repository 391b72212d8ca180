# The Debian package of what dist/ installs: `cpack -G DEB` in the build
# folder writes norvane_<version>_<arch>.deb. Its library dependencies are
# computed by dpkg-shlibdeps from the installed programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norvane)
set(CPACK_PACKAGE_VENDOR TORVEX)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find the network storage appliances on the local network")
set(CPACK_PACKAGE_DESCRIPTION
    "Norvane finds the network storage appliances on the local network by a UDP\n"
    "broadcast search, lists each with its names, addresses, disk array state,\n"
    "free space and management pages, and acts on the one selected: it gives it\n"
    "a temporary IPv4 address when this computer cannot reach it, opens its\n"
    "management pages or Remote Desktop, opens its shares and sends it a call\n"
    "command.\n"
    "\n"
    "The package holds the window (norvane), the command-line finder\n"
    "(norvane-find) and the appliance simulator for rehearsals (nas-sim).")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NORVANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Programs it starts rather than links: xdg-open for pages and shares, ip for
# nas-sim's moved addresses; Japanese needs a CJK font, Qt's own texts their
# translation. マウント mounts through GVfs (its smb backend and FUSE folder),
# Remote Desktop starts an RDP client.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, libsmbclient")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-ipafont-gothic | fonts-noto-cjk, qt6-translations-l10n, iproute2, gvfs, gvfs-backends, gvfs-fuse, freerdp2-x11 | remmina")
set(CPACK_STRIP_FILES ON)
include(CPack)

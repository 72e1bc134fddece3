# The Debian package (make package): vorlix_<version>_<arch>.deb of what
# `cmake --install` puts under /usr (the package's build puts the programs
# in games/, as Debian does for the games section). The runtime
# dependencies are computed by dpkg-shlibdeps from the binaries. The
# maintainer is whoever builds it (cmake/maintainer.cmake); there is no home
# page to name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vorlix developers")
set(CPACK_PACKAGE_CONTACT "${VORLIX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personality quiz about the creatures of the Misty Lands")
# The long description: CPack indents each line and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vorlix asks its questions one at a time in a single window, weighs every
answer against a knowledge base of creatures and their properties, and ends
with a verdict: the creature you are most like, how sure it is, and which
other creature shows through. All texts of the quiz are in Russian.

Three tests come with it, each started from the desktop menu. Authors can
write their own: the knowledge base is plain text, and the vorlix-kb tool
checks it and shows how a test plays.")
# SDL opens libGL.so.1 at run time for the OpenGL context, so no binary
# names it; libGL brings Mesa's drivers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")

include(CPack)

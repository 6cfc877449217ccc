#!/usr/bin/env bash
# Makes the Debian package with CPack and checks it: the installed files are in it, and its
# Depends are run-time libraries that dpkg-shlibdeps found, with no development package.
# Usage: check-package.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
fail() {
  echo "check-package: $*" >&2
  exit 1
}

rm -rf "$work/out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
debs=("$work"/out/rundivo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single rundivo package: ${debs[*]}"
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/rundivo ./usr/bin/rundivo-webserve ./usr/libexec/rundivo/rundivo-template-run ./usr/share/applications/com.zevrin_software.rundivo.desktop \
         ./usr/share/metainfo/com.zevrin_software.rundivo.metainfo.xml ./usr/share/mime/packages/rundivo.xml \
         ./usr/share/icons/hicolor/256x256/apps/com.zevrin_software.rundivo.png; do
  grep -qx "$f" <<<"$contents" || fail "$f is not in the package"
done

entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/com.zevrin_software.rundivo.desktop)
grep -qx 'Exec=/usr/bin/rundivo %F' <<<"$entry" || fail "the package's desktop entry does not start /usr/bin/rundivo"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6widgets6 libc6; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
if grep -qE -- '-dev( |,|$)' <<<"$depends"; then
  fail "Depends names a development package: $depends"
fi
echo "check-package: $(basename "$deb"), Depends: $depends"

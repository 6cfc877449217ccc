#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop reads of it: the desktop
# entry, the metainfo, the MIME types (a file manager's view of the project, skin, component and
# package files, and the application it opens them with) and the icons; then runs the installed
# program on the sample as scripts/run-sample does and serves its output through the installed
# preview server.
# Usage: check-install.sh BUILD_DIR WORK_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
prefix=$work/prefix
id=com.zevrin_software.rundivo
fail() {
  echo "check-install: $*" >&2
  exit 1
}

# The install only reads the build folder, so a user who may write the prefix but not the build
# installs everything. Run as root (as CI runs), the install runs as nobody, who owns the prefix
# and cannot write the build; run by a user who can write the build, nothing may be made in its
# packaging folder.
rm -rf "$prefix"
if [ "$(id -u)" = 0 ]; then
  as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin HOME="$work" "$@"; }
  as_nobody test -r "$build/cmake_install.cmake" ||
    fail "nobody cannot read the build folder $build (each folder above it must be open to all)"
  ! as_nobody test -w "$build" || fail "nobody can write the build folder $build: the check would prove nothing"
  mkdir -p "$prefix"
  chown nobody:nogroup "$prefix"
  as_nobody cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "the install by a user who cannot write the build failed: $(cat "$work/install.log")"
  grep -q 'Not written: .*install_manifest.txt' "$work/install.log" ||
    fail "the install did not say that it left out the list of installed files: $(cat "$work/install.log")"
else
  stamp=$work/install-stamp
  touch "$stamp"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  made=$(find "$build/packaging" -newer "$stamp" -print)
  [ -z "$made" ] || fail "the install wrote into the build folder: $made"
  echo "check-install: run as $(id -un), who can write the build; as root it installs as a user who cannot"
fi

for f in bin/rundivo bin/rundivo-webserve libexec/rundivo/rundivo-template-run; do
  [ -x "$prefix/$f" ] || fail "$f was not installed"
done
desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop"
grep -qx "Exec=$prefix/bin/rundivo %F" "$desktop" || fail "the desktop entry does not start the installed rundivo with its files"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
# The metainfo, the desktop entry and the icon as one component, as software centres read them.
appstreamcli validate-tree --no-net "$prefix"

# Each PNG icon is as large as its folder says.
for size in 16 22 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}x$size icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || fail "$png is $(identify -format '%wx%h' "$png")"
done
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/$id.svg"

# The MIME file: well formed, compiled by the desktop's MIME tool without a complaint, and every
# type the desktop entry names is defined there.
mime=$prefix/share/mime
xmllint --noout "$mime/packages/rundivo.xml"
complaints=$(XDG_DATA_DIRS="$prefix/share:/usr/share" update-mime-database "$mime" 2>&1) || fail "update-mime-database failed: $complaints"
[ -z "$complaints" ] || fail "update-mime-database: $complaints"
types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' ')
for type in $types; do
  grep -qx "$type" "$mime/types" || fail "$type is named by the desktop entry but not defined"
done
# What a file manager says the files are, with this prefix among the data folders.
files=$work/files
rm -rf "$files" && mkdir -p "$files"
cp "$root/sample/project/sample.rdvx" "$files/sample.rdvx"
cp "$build/sample/sample.zvsk" "$files/sample.zvsk"
echo '<info/>' > "$files/info.xml"
(cd "$files" && cmake -E tar cf component.zvskc --format=zip info.xml && cp component.zvskc output.zvpkg)
for entry in sample.rdvx:application/x-rundivo sample.zvsk:application/x-rundivo-skin \
             component.zvskc:application/x-rundivo-skin-component output.zvpkg:application/x-rundivo-package; do
  file=${entry%%:*}
  want=${entry#*:}
  got=$(XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$work/no-data" \
        gio info -a standard::content-type "$files/$file" | sed -n 's/^ *standard::content-type: //p')
  [ "$got" = "$want" ] || fail "$file is taken for '$got', not $want"
done

# Which application a double-click opens each file with, after the README's non-root install:
# both databases brought up to date, this prefix as the user's data folder (~/.local/share), no
# choice of the user stored and the prefix's bin folder not on the PATH.
update-desktop-database "$prefix/share/applications" || fail "update-desktop-database failed"
for type in $types; do
  got=$(LC_ALL=C PATH=/usr/bin:/bin XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share \
        XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config" gio mime "$type" |
        sed -n '1s/^Default application for .*: //p')
  [ "$got" = "$id.desktop" ] || fail "a $type file is opened with '${got:-nothing}', not $id.desktop"
done

# The installed program makes the sample's output, played in headless chromium.
ZV_RUNDIVO=$prefix/bin/rundivo ZV_WEBSERVE=$prefix/bin/rundivo-webserve \
  "$root/scripts/sample-check" "$build" "$work/sample"
output=$work/sample/project/output

# The installed preview server on a free port serves the output: its page, and its files as they
# are on disk (pages get the live-reload script).
log=$work/webserve.log
# Emptied here, not by the background start's own redirection: a started job may open the file
# only after the loop below has read the address an earlier run left in it.
: > "$log"
"$prefix/bin/rundivo-webserve" "$output" 0 > "$log" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
url=""
for _ in $(seq 100); do
  url=$(sed -n 's#^serving .* on \(http://127.0.0.1:[0-9]*/b/\)$#\1#p' "$log")
  [ -n "$url" ] && break
  kill -0 $server 2>/dev/null || fail "rundivo-webserve ended: $(cat "$log")"
  sleep 0.1
done
[ -n "$url" ] || fail "rundivo-webserve did not say where it listens"
curl -sf -o "$work/index.html" "${url}index.html" || fail "rundivo-webserve did not serve ${url}index.html"
grep -q 'rundivo_player.js' "$work/index.html" || fail "the served page is not the output's"
for file in rundivo_player.js sample.xml preview.jpg; do
  curl -sf -o "$work/served" "${url}$file" || fail "rundivo-webserve did not serve ${url}$file"
  cmp -s "$work/served" "$output/$file" || fail "the served $file differs from the output's"
done
echo "check-install: the installed application works from $prefix"

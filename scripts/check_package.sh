#!/usr/bin/env bash
# Checks a built package: its control fields, that it holds exactly the files
# of packaging/expected-files.txt, that its desktop entry, software-centre
# description and man pages pass Debian's validators, that its programs are
# stripped, that it names the makers as the build does, and that lintian
# finds no error. Prints lintian's other findings.
#   bash scripts/check_package.sh DEB [BUILD_FOLDER]
# BUILD_FOLDER, the folder the package was built in (by default the DEB's),
# says the project's version and id (project_facts.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1")
source "${2:-$(dirname "$deb")}/project_facts.sh"
failures=0
fail() { echo "package check: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d /tmp/jpeg-to-pdf-package-check.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = jpeg-to-pdf ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = graphics ] || fail "Section is '$(field Section)'"
[ "$(field Maintainer | sed 's/ <.*//')" = "$makers" ] || fail "Maintainer is '$(field Maintainer)', the makers are '$makers'"
[ "$(basename "$deb")" = "jpeg-to-pdf_${version}_amd64.deb" ] || fail "file name is $(basename "$deb")"
depends=$(field Depends)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$needed" || fail "Depends lacks $needed: $depends"
done
[ "$(field Description | sed -n 2p)" != "" ] || fail "no long description"

# File list: exactly the expected files.
grep -v '^#' "$root/packaging/expected-files.txt" | sed "s/@APP_ID@/$app_id/" | sort >"$work/expected"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/actual"
if ! diff -u "$work/expected" "$work/actual" >"$work/files.diff"; then
  fail "file list differs from packaging/expected-files.txt (- expected, + in the package):"
  sed -n '3,$p' "$work/files.diff" | grep '^[-+]' >&2
fi

# Contents.
dpkg-deb --extract "$deb" "$work/tree"
for entry in "$work"/tree/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects $(basename "$entry")"
done
for metainfo in "$work"/tree/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net --no-color "$metainfo" || fail "appstreamcli rejects $(basename "$metainfo")"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "$(basename "$metainfo") lists no release $version"
  grep -qF "<developer_name>$makers</developer_name>" "$metainfo" || fail "$(basename "$metainfo") does not name '$makers'"
done
for page in "$work"/tree/usr/share/man/man*/*; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page.txt") ||
    fail "man cannot show $(basename "$page")"
  [ -z "$warnings" ] || fail "man warns on $(basename "$page"): $warnings"
  grep -q '^NAME' "$work/page.txt" || fail "$(basename "$page") shows no NAME section"
  zcat -f "$page" | grep '^\.TH' | sed 's/\\-/-/g' | grep -qF "jpeg-to-pdf $version" ||
    fail "$(basename "$page") does not name version $version in its header"
done
copyright_file=$work/tree/usr/share/doc/jpeg-to-pdf/copyright
for line in "Upstream-Contact: $(field Maintainer)" "Copyright: ${copyright#Copyright (c) }"; do
  grep -qxF "$line" "$copyright_file" || fail "the copyright file lacks '$line'"
done
if sed 's/<[^>]*>//' "$copyright_file" | grep '@' >/dev/null; then fail "the copyright file holds a placeholder"; fi
changelog=$work/tree/usr/share/doc/jpeg-to-pdf/changelog.gz
signatures=$(zcat "$changelog" | grep '^ -- ')
[[ "${signatures%%$'\n'*}" == " -- $(field Maintainer)  "* ]] ||
  fail "the changelog's latest entry is not signed by the Maintainer, $(field Maintainer)"
zcat "$changelog" | sed -n 1p | grep -qF "jpeg-to-pdf ($version)" ||
  fail "the changelog's latest entry is not version $version: $(zcat "$changelog" | head -1)"
while IFS= read -r -d '' program; do
  file -b "$program" | grep -q 'not stripped' && fail "$(basename "$program") is not stripped"
  readelf -d "$program" | grep -Eq 'RPATH|RUNPATH' && fail "$(basename "$program") carries a library search path"
done < <(find "$work/tree" -type f -perm -u+x -print0)

# Lintian: errors fail; warnings and notes are shown.
if ! lintian --fail-on error --display-info --tag-display-limit 0 "$deb"; then
  fail "lintian reports errors"
fi

if [ "$failures" -ne 0 ]; then
  echo "package check: $failures problem(s) in $(basename "$deb")" >&2
  exit 1
fi
echo "package check: $(basename "$deb") is fine"

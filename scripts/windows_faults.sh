#!/usr/bin/env bash
# The Windows build's faults that need the host: its Wine process killed by
# the host at a step of its writing or the moment its temporary file appears,
# the replace guard raced by the host, a full drive, a document past 4 GiB.
# Run by scripts/windows_test.sh inside its Wine prefix (WINEPREFIX set):
#   scripts/windows_faults.sh WINDOWS_TESTS_FOLDER SCRATCH_FOLDER
# The document past 4 GiB is written only where the disk has room for it
# (7 GiB; about a minute and a half, most of it the readers' check).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tests=$1
scratch=$2
: "${WINEPREFIX:?runs inside the Wine prefix of scripts/windows_test.sh}"
writer=$tests/pdfassembly_document_writer.exe
gated_writer=$tests/pdfassembly_gated_writer.exe
failures=0
printf 'old document\n' >"$scratch/old-document"

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# What a folder holds, hidden names too, one a line.
listing() { (cd "$1" && ls -A); }

# Waits until Wine's server has ended: every handle of a program it ran is
# closed by then, so whatever was marked for deletion on close is gone.
settle() { wineserver -w; }

# --- A kill from the host ---------------------------------------------------
# The gated writer stops at the step and says so on its output (a FIFO read
# here); the host then kills the Wine process with SIGKILL, as a crash or the
# system's task killer would. Wine's server, which holds every handle of the
# program, closes them when the process dies, and deletes the temporary file
# marked so. What Wine cannot show: a loss of power or a crash of the system
# itself, where Windows' own file system must keep the flushed document and
# the old one; here the host's file system does.
killed_by_host() {
  local step=$1 old=$2
  local folder=$scratch/killed-$step-$old gate=$scratch/gate-$step-$old
  mkdir "$folder" "$gate"
  cp testdata/baseline-420.jpg "$folder/a.jpg"
  cp testdata/progressive-comment.jpg "$folder/b.jpg"
  [ "$old" = old ] && cp "$scratch/old-document" "$folder/out.pdf"
  local before
  before=$(listing "$folder")
  mkfifo "$gate/in" "$gate/out"
  # The writer's input stays open (read and write here) until it is killed.
  exec {hold}<>"$gate/in"
  wine "$gated_writer" "$step" "Z:$folder/out.pdf" "Z:$folder/a.jpg" "Z:$folder/b.jpg" "Z:$folder/a.jpg" \
    <&"$hold" >"$gate/out" &
  local wine_pid=$!
  local answer=
  read -r answer <"$gate/out" || true
  answer=${answer%$'\r'}
  if [ "$answer" != "at $step" ]; then
    fail "killed at $step ($old): the writer answered '$answer'"
  elif [ "$(listing "$folder" | grep -c '^\.jpeg-to-pdf-.*\.tmp$')" -ne 1 ]; then
    fail "killed at $step ($old): no temporary file at the step"
  fi
  kill -KILL "$wine_pid" 2>/dev/null || true
  wait "$wine_pid" 2>/dev/null || true
  exec {hold}>&-
  settle
  # Once the document has the destination's name, a kill leaves it there:
  # only its temporary name goes.
  if [ "$step" = linked ]; then
    before=$( (echo "$before"; echo out.pdf) | sort -u | grep .)
    qpdf --check "$folder/out.pdf" >/dev/null 2>&1 || fail "killed at $step ($old): no whole document in place"
  elif [ "$old" = old ] && ! cmp -s "$folder/out.pdf" "$scratch/old-document"; then
    fail "killed at $step ($old): the old document changed"
  fi
  if [ "$(listing "$folder")" != "$before" ]; then
    fail "killed at $step ($old): the folder holds $(listing "$folder" | tr '\n' ' ')"
  fi
}

for run in "created new" "created old" "copying new" "copying old" "flushed old" "linked new" "linked old"; do
  # shellcheck disable=SC2086
  killed_by_host $run
done
echo "Killed by the host at each step: the destination as it was (or the whole document, once linked), no temporary file."

# --- A kill at the temporary file's creation, seen by a watch ---------------
# The plain writer, killed by the host the moment a watch on the folder
# (inotify) sees the temporary file appear: the file is created marked to be
# deleted on close, so no kill leaves it. (The gated writer above stops
# right after the creation call; this kill comes from outside, unannounced.)
killed_at_creation() {
  local old=$1 try=$2
  local folder=$scratch/watched-$old-$try
  mkdir "$folder"
  cp testdata/baseline-420.jpg "$folder/a.jpg"
  cp testdata/progressive-comment.jpg "$folder/b.jpg"
  [ "$old" = old ] && cp "$scratch/old-document" "$folder/out.pdf"
  local before
  before=$(listing "$folder")
  local events watch_pid line wine_pid
  exec {events}< <(exec inotifywait -m -e create --format '%f' "$folder" 2>&1)
  watch_pid=$!
  while read -r line <&"$events" && [ "$line" != "Watches established." ]; do :; done
  wine "$writer" "Z:$folder/out.pdf" "Z:$folder/a.jpg" "Z:$folder/b.jpg" "Z:$folder/a.jpg" >/dev/null 2>&1 &
  wine_pid=$!
  while read -r line <&"$events"; do
    case $line in .jpeg-to-pdf-*) kill -KILL "$wine_pid" 2>/dev/null || true; break ;; esac
  done
  wait "$wine_pid" 2>/dev/null || true
  kill "$watch_pid" 2>/dev/null || true
  exec {events}<&-
  settle
  local after kept_old=yes
  after=$(listing "$folder")
  # Where an old document stood, the names alone cannot tell a kill from a
  # run that put its document there first: its bytes tell.
  [ "$old" = old ] && ! cmp -s "$folder/out.pdf" "$scratch/old-document" && kept_old=no
  if [ "$after" = "$before" ] && [ "$kept_old" = yes ]; then
    watched_kills=$((watched_kills + 1))
  elif [ "$after" = "$( (echo "$before"; echo out.pdf) | sort -u | grep .)" ] &&
      qpdf --check "$folder/out.pdf" >/dev/null 2>&1; then
    watched_late=$((watched_late + 1))  # the run ended before the kill came
  else
    fail "killed at the creation ($old, try $try): the folder holds $(echo "$after" | tr '\n' ' ')" \
      "$([ "$kept_old" = no ] && echo "and out.pdf is neither the old document nor a whole new one")"
  fi
}

if command -v inotifywait >/dev/null; then
  watched_kills=0 watched_late=0
  # Eight runs; where every one ended before its kill came (a fast machine),
  # which would have tried nothing, up to eight more, until one is killed.
  for try in 1 2 3 4 5 6 7 8; do
    [ "$try" -le 4 ] || [ "$watched_kills" -eq 0 ] || break
    killed_at_creation new "$try"
    killed_at_creation old "$try"
  done
  echo "Killed at the creation by a watch: $watched_kills of $((watched_kills + watched_late)) runs killed before" \
       "the document was in place, $watched_late ended first; no temporary file left."
  [ "$watched_kills" -gt 0 ] || fail "killed at the creation: no kill came before a document was in place"
else
  echo "SKIPPED: the kill at the creation needs inotifywait (inotify-tools)." >&2
fi

# --- The replace guard raced by the host ------------------------------------
# The gated writer, replacing only documents, stops once the first image is
# copied (the output checked); the host puts a photo at the output (a new
# file where none stood, one moved over the old document, the old document
# overwritten in place: Windows' sharing rules do not bind the host, so the
# held file does not keep it out) and lets the writer go. The commit finds
# the destination changed: -1, the photo whole, no temporary file.
raced_by_host() {
  local race=$1
  local folder=$scratch/raced-$race gate=$scratch/gate-raced-$race
  mkdir "$folder" "$gate"
  cp testdata/baseline-420.jpg "$folder/a.jpg"
  cp testdata/progressive-comment.jpg "$folder/b.jpg"
  [ "$race" != new ] && printf '%%PDF-1.4 old document\n' >"$folder/out.pdf"
  mkfifo "$gate/in" "$gate/out"
  wine "$gated_writer" --only-documents copying "Z:$folder/out.pdf" "Z:$folder/a.jpg" "Z:$folder/b.jpg" \
    <"$gate/in" >"$gate/out" 2>"$gate/err" &
  local wine_pid=$!
  exec {hold}>"$gate/in"
  local answer=
  read -r answer <"$gate/out" || true
  answer=${answer%$'\r'}
  [ "$answer" = "at copying" ] || fail "raced ($race): the writer answered '$answer'"
  case $race in
    new) cp testdata/baseline-420.jpg "$folder/out.pdf" ;;
    moved) cp testdata/baseline-420.jpg "$folder/photo.tmp" && mv "$folder/photo.tmp" "$folder/out.pdf" ;;
    in-place) cat testdata/baseline-420.jpg >"$folder/out.pdf" ;;
  esac
  exec {hold}>&-
  local status=0
  wait "$wine_pid" || status=$?
  settle
  local message
  message=$(tr -d '\r' <"$gate/err")
  if [ "$status" -ne 1 ] || [ "$message" != "result -1: changed while the document was written; not replaced" ]; then
    fail "raced ($race): the writer ended with $status: $message"
  fi
  cmp -s "$folder/out.pdf" testdata/baseline-420.jpg || fail "raced ($race): the photo at the output changed"
  if [ "$(listing "$folder" | tr '\n' ' ')" != "a.jpg b.jpg out.pdf " ]; then
    fail "raced ($race): the folder holds $(listing "$folder" | tr '\n' ' ')"
  fi
}

for race in new moved in-place; do
  raced_by_host "$race"
done
echo "The replace guard raced by the host: the photo kept, -1, no temporary file."

# --- The output's folder moved by the host ---------------------------------
# The gated writer stops once the first image is copied; the host moves the
# output's folder away (Windows' sharing rules do not bind it), makes another
# of the same name with a precious file where the document would go, or
# none, and lets the writer go. The document goes nowhere: -3 with the
# reason, the precious file whole, the moved folder as it was but for the
# hidden temporary file: Wine deletes a file closed with its mark by the
# host's path it was opened by, which the host's move took away. (On Windows
# itself the folder of an open file cannot be moved.)
folder_moved_by_host() {
  local old=$1 replaced=$2
  local folder=$scratch/moved-$old-$replaced gate=$scratch/gate-moved-$old-$replaced
  mkdir -p "$folder/f" "$gate"
  cp testdata/baseline-420.jpg "$folder/a.jpg"
  cp testdata/progressive-comment.jpg "$folder/b.jpg"
  [ "$old" = old ] && printf '%%PDF-1.4 old document\n' >"$folder/f/out.pdf"
  local before
  before=$(listing "$folder/f")
  mkfifo "$gate/in" "$gate/out"
  wine "$gated_writer" copying "Z:$folder/f/out.pdf" "Z:$folder/a.jpg" "Z:$folder/b.jpg" \
    <"$gate/in" >"$gate/out" 2>"$gate/err" &
  local wine_pid=$!
  exec {hold}>"$gate/in"
  local answer=
  read -r answer <"$gate/out" || true
  answer=${answer%$'\r'}
  [ "$answer" = "at copying" ] || fail "folder moved ($old, $replaced): the writer answered '$answer'"
  mv "$folder/f" "$folder/f.gone"
  if [ "$replaced" = replaced ]; then
    mkdir "$folder/f"
    echo precious >"$folder/f/out.pdf"
  fi
  exec {hold}>&-
  local status=0
  wait "$wine_pid" || status=$?
  settle
  local message
  message=$(tr -d '\r' <"$gate/err")
  if [ "$status" -ne 1 ] || [ "$message" != "result -3: the folder Z:$folder/f was moved while the document was written" ]; then
    fail "folder moved ($old, $replaced): the writer ended with $status: $message"
  fi
  if [ "$replaced" = replaced ] && { [ "$(listing "$folder/f")" != out.pdf ] ||
      [ "$(cat "$folder/f/out.pdf")" != precious ]; }; then
    fail "folder moved ($old, $replaced): the new folder holds $(listing "$folder/f" | tr '\n' ' ')"
  fi
  if [ "$(listing "$folder/f.gone" | grep -v '^\.jpeg-to-pdf-.*\.tmp$')" != "$before" ]; then
    fail "folder moved ($old, $replaced): the moved folder holds $(listing "$folder/f.gone" | tr '\n' ' ')"
  elif [ "$old" = old ] && [ "$(cat "$folder/f.gone/out.pdf")" != "%PDF-1.4 old document" ]; then
    fail "folder moved ($old, $replaced): the old document in the moved folder changed"
  fi
}

for run in "new replaced" "old replaced" "old gone"; do
  # shellcheck disable=SC2086
  folder_moved_by_host $run
done
echo "The output's folder moved by the host: the document put nowhere, -3."

# --- A full drive -----------------------------------------------------------
# A 2 MiB tmpfs as drive X:, holding an old document; the new one (three
# pages of a 1 MiB photo: a real image followed by zeros) does not fit. The run answers -3 (a write failed), the old document stays whole and
# no temporary file is left. Mounting needs the right to mount (root).
drive=$scratch/drive-x
mkdir "$drive"
if mount -t tmpfs -o size=2m,mode=0777 jpeg-to-pdf-full-drive "$drive" 2>/dev/null; then
  unmount_drive() { umount "$drive" 2>/dev/null || true; }
  trap unmount_drive EXIT
  ln -s "$drive" "$WINEPREFIX/dosdevices/x:"
  cp "$scratch/old-document" "$drive/out.pdf"
  cp testdata/baseline-420.jpg "$scratch/one-mib.jpg"
  truncate -s 1M "$scratch/one-mib.jpg"
  status=0
  message=$(wine "$writer" 'X:\out.pdf' "Z:$scratch/one-mib.jpg" "Z:$scratch/one-mib.jpg" "Z:$scratch/one-mib.jpg" \
    2>&1) || status=$?
  if [ "$status" -ne 1 ] || [[ "$message" != "result -3: "* ]]; then
    fail "full drive: the writer ended with $status: $message"
  fi
  if [ "$(listing "$drive")" != "out.pdf" ] || ! cmp -s "$drive/out.pdf" "$scratch/old-document"; then
    fail "full drive: the drive holds $(listing "$drive" | tr '\n' ' ')"
  fi
  echo "Full drive: ${message%$'\r'}; the old document is whole, no temporary file."
  settle
  rm "$WINEPREFIX/dosdevices/x:"
  umount "$drive"
  trap - EXIT
else
  echo "SKIPPED: the full drive: cannot mount a tmpfs here (needs root)." >&2
fi

# --- A document past 4 GiB --------------------------------------------------
# One large JPEG (a real image followed by zeros up to 1.1 GiB, a sparse file
# that takes little disk) listed four times, a small photo after each: the
# last pages lie past 4 GiB. Real readers check every cross-reference and
# read the last image back byte for byte.
large=$scratch/large
mkdir "$large"
free_kib=$(df -Pk "$large" | awk 'NR == 2 {print $4}')
if [ "$free_kib" -lt $((7 * 1024 * 1024)) ]; then
  echo "SKIPPED: the document past 4 GiB needs 7 GiB free in $large; $((free_kib / 1024)) MiB are." >&2
else
  cp testdata/baseline-420.jpg "$large/big.jpg"
  truncate -s 1100M "$large/big.jpg"
  cp testdata/progressive-comment.jpg "$large/photo.jpg"
  big="Z:$large/big.jpg" photo="Z:$large/photo.jpg"
  started=$SECONDS
  if ! wine "$writer" "Z:$large/large.pdf" "$big" "$photo" "$big" "$photo" "$big" "$photo" "$big" "$photo"; then
    fail "past 4 GiB: the writer failed"
  else
    written=$SECONDS
    size=$(stat -c %s "$large/large.pdf")
    [ "$size" -gt $((4 * 1024 * 1024 * 1024)) ] || fail "past 4 GiB: the document has only $size bytes"
    qpdf --check "$large/large.pdf" >"$large/check.txt" 2>&1 || fail "past 4 GiB: qpdf --check: $(cat "$large/check.txt")"
    pages=$(pdfinfo "$large/large.pdf" | awk '/^Pages:/ {print $2}')
    [ "$pages" = 8 ] || fail "past 4 GiB: pdfinfo counts $pages pages"
    if pdfimages -f 8 -l 8 -all "$large/large.pdf" "$large/last" &&
        cmp -s "$large/last-000.jpg" "$large/photo.jpg"; then :; else
      fail "past 4 GiB: the last page's image did not come back whole"
    fi
    echo "Past 4 GiB: $size bytes written under Wine in $((written - started)) s, checked in $((SECONDS - written)) s."
  fi
  rm -rf "$large"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures of the Windows build's host faults failed (above)." >&2
  exit 1
fi

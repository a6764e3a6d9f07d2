#!/bin/bash
# The shell completions made from the table of options: bash's driven as
# bash drives it, zsh's and fish's read by their shells where they are
# installed (skipped, and said so, where not).
#   completions_test.sh COMPLETIONS_FOLDER PROGRAM
set -u
folder=$(cd "$1" && pwd) program=$(realpath "$2")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$work/photos/sub" "$XDG_RUNTIME_DIR"
touch "$work/photos/a.jpg" "$work/photos/b.JPEG" "$work/photos/notes.txt" "$work/photos/album.pdf"
mkdir "$work/spaced"
touch "$work/spaced/my photo.jpg" "$work/spaced/my notes.txt"
mkdir "$work/lines"
touch "$work/lines/"$'new\nline.jpg' "$work/lines/newer.txt" "$work/lines/"$'old\nbook.pdf'

# What bash would offer for the words of a command line (the last one is
# being typed), one per line, sorted.
offered() {
  bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _jpeg_to_pdf_cli
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$folder/jpeg-to-pdf-cli.bash" "$@"
}

expect() {  # expect NAME EXPECTED WORDS...
  local name=$1 expected=$2; shift 2
  local got; got=$(cd "$work/photos" && offered "$@" | tr '\n' ' ')
  [ "$got" = "$expected" ] || fail "$name: offered '$got', expected '$expected'"
}

bash -c "source '$folder/jpeg-to-pdf-cli.bash' && complete -p jpeg-to-pdf-cli" | grep -q -- '-F _jpeg_to_pdf_cli' ||
  fail "bash: no completion registered for jpeg-to-pdf-cli"

# Every option of --help is offered, and no other.
help_options=$("$program" --help | grep -oE '^ +(-[a-zA-Z0-9], )?--[a-z-]+' | grep -oE -- '-[a-zA-Z0-9]$|--[a-z-]+$' |
  sort | tr '\n' ' ')
help_options="$help_options$("$program" --help | grep -oE '^  -[a-zA-Z0-9],' | tr -d ' ,' | sort | tr '\n' ' ')"
all=$(cd "$work" && offered jpeg-to-pdf-cli - | tr '\n' ' ')
for option in $help_options; do
  case " $all " in *" $option "*) ;; *) fail "bash: option $option not offered" ;; esac
done
[ "$(echo $all | wc -w)" -eq "$(echo $help_options | wc -w)" ] || fail "bash: offers '$all' for help's '$help_options'"

expect "option by its start" "--page-size " jpeg-to-pdf-cli --pa
expect "fit modes" "enlarge exact fill into shrink " jpeg-to-pdf-cli --fit ""
expect "fit mode begun" "fill " jpeg-to-pdf-cli -o x.pdf --fit fi
expect "fit after =" "shrink " jpeg-to-pdf-cli --fit = sh
expect "papers begun" "B0 B1 B2 B3 B4 B5 B6 " jpeg-to-pdf-cli --page-size B
expect "rotations" "0 180 270 90 " jpeg-to-pdf-cli --rotate ""
expect "sort orders" "date " jpeg-to-pdf-cli --sort d
expect "images and folders" "a.jpg b.JPEG sub " jpeg-to-pdf-cli -o out.pdf ""
expect "any file for the output" "a.jpg album.pdf b.JPEG notes.txt sub " jpeg-to-pdf-cli -o ""
expect "nothing for a title" "" jpeg-to-pdf-cli --title ""
# A name with a blank is one name, for the images and for the output.
got=$(cd "$work/spaced" && offered jpeg-to-pdf-cli -o out.pdf my)
[ "$got" = "my photo.jpg" ] || fail "bash: an image with a blank: offered '$got'"
got=$(cd "$work/spaced" && offered jpeg-to-pdf-cli -o my)
[ "$got" = $'my notes.txt\nmy photo.jpg' ] || fail "bash: an output with a blank: offered '$got'"

# What each shell runs after Tab and Enter at the end of a line typed in a
# folder: the arguments, each followed by '|'. A name is completed whole
# however it is typed, and whatever it holds (a newline too).
typed_rows=(
  # name         folder  line                                    arguments run
  "newline"      lines   "jpeg-to-pdf-cli -o out.pdf new"        $'-o|out.pdf|new\nline.jpg|'
  "newline out"  lines   "jpeg-to-pdf-cli -o ol"                 $'-o|old\nbook.pdf|'
  "escaped"      spaced  "jpeg-to-pdf-cli my\\ p"                "my photo.jpg|"
  "quoted"       spaced  "jpeg-to-pdf-cli 'my p"                 "my photo.jpg|"
  "home"         photos  "jpeg-to-pdf-cli -o out.pdf ~/spaced/my\\ p" "-o|out.pdf|$work/spaced/my photo.jpg|"
)
typed_expect() {  # typed_expect SHELL
  local k got
  for ((k = 0; k < ${#typed_rows[@]}; k += 4)); do
    rm -f "$work/arguments"
    timeout 60 zsh "$(dirname "$0")/tab_and_enter.zsh" "$1" "$folder" "$work/${typed_rows[k + 1]}" \
      "${typed_rows[k + 2]}" "$work/arguments" >/dev/null
    got=$([ ! -f "$work/arguments" ] || tr '\0' '|' <"$work/arguments")
    [ "$got" = "${typed_rows[k + 3]}" ] || fail "$1: ${typed_rows[k]}: ran with '$got', expected '${typed_rows[k + 3]}'"
  done
}

if command -v zsh >/dev/null; then
  typed_expect bash
  command -v fish >/dev/null && typed_expect fish
  typed_expect zsh
else
  echo "SKIP: zsh is not installed; no completion was tried in a terminal"
fi

if command -v zsh >/dev/null; then
  zsh -n "$folder/_jpeg-to-pdf-cli" || fail "zsh: the completion does not parse"
  # What zsh offers at a Tab, driven in a pseudo-terminal (zsh_completions.zsh).
  zsh_expect() {  # zsh_expect NAME EXPECTED FOLDER LINE
    local got
    got=$(timeout 60 zsh "$(dirname "$0")/zsh_completions.zsh" "$folder" "$3" "$4" | tr '\n' '|')
    [ "$got" = "$2" ] || fail "zsh: $1: offered '$got', expected '$2'"
  }
  zsh_expect "option by its start" "--page-size|" "$work/photos" "jpeg-to-pdf-cli --pa"
  zsh_expect "fit modes" "enlarge|exact|fill|into|shrink|" "$work/photos" "jpeg-to-pdf-cli --fit "
  zsh_expect "fit after =" "shrink|" "$work/photos" "jpeg-to-pdf-cli --fit=sh"
  zsh_expect "papers begun" "B0|B1|B2|B3|B4|B5|B6|" "$work/photos" "jpeg-to-pdf-cli --page-size B"
  zsh_expect "rotations" "0|180|270|90|" "$work/photos" "jpeg-to-pdf-cli --rotate "
  zsh_expect "images and folders" "a.jpg|b.JPEG|sub|" "$work/photos" "jpeg-to-pdf-cli -o out.pdf "
  zsh_expect "any file for the output" "a.jpg|album.pdf|b.JPEG|notes.txt|sub|" "$work/photos" "jpeg-to-pdf-cli -o "
  zsh_expect "a name with a blank" 'my\ photo.jpg|' "$work/spaced" "jpeg-to-pdf-cli -o out.pdf my"
else
  echo "SKIP: zsh is not installed; its completion was not read"
fi
if command -v fish >/dev/null; then
  fish -n "$folder/jpeg-to-pdf-cli.fish" || fail "fish: the completion does not parse"
  offered_fish=$(cd "$work/photos" && fish -c "source '$folder/jpeg-to-pdf-cli.fish'; complete -C 'jpeg-to-pdf-cli --fit '" |
    cut -f1 | sort | tr '\n' ' ')
  [ "$offered_fish" = "enlarge exact fill into shrink " ] || fail "fish: fit modes offered: '$offered_fish'"
  offered_fish=$(cd "$work/photos" && fish -c "source '$folder/jpeg-to-pdf-cli.fish'; complete -C 'jpeg-to-pdf-cli -o out.pdf '" |
    cut -f1 | sort | tr '\n' ' ')
  [ "$offered_fish" = "a.jpg b.JPEG sub/ " ] || fail "fish: images offered: '$offered_fish'"
else
  echo "SKIP: fish is not installed; its completion was not read"
fi

[ "$failures" -eq 0 ] && echo "completions: all passed"
exit $((failures > 0))

#!/usr/bin/env zsh
# What zsh's completion offers for a command line typed so far: drives an
# interactive zsh in a pseudo-terminal, presses Tab, and prints every match
# the completion system was given, one per line.
#   zsh_completions.zsh COMPLETIONS_FOLDER WORKING_FOLDER 'COMMAND LINE'
zmodload zsh/zpty || exit 2
folder=$1 where=$2 line=$3
zpty probe zsh -f -i
zpty -w probe "PROMPT='' RPROMPT=''; unsetopt zle_bracketed_paste 2>/dev/null"
zpty -w probe "fpath=(${(q)folder} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w probe "cd ${(q)where}"
# Every match is printed between markers instead of being listed or inserted.
# The terminal echoes what is typed, as soon as it is typed when zsh is busy:
# each marker is typed in pieces ('<'match'>'), so that only what the
# commands print holds it whole.
zpty -w probe 'compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return $?; fi
  local -a found; builtin compadd -A found "$@"
  local m; for m in $found; do print -r -- "<"match">$m</"match">"; done
  builtin compadd "$@"
}'
zpty -w probe "zstyle ':completion:*' list-prompt ''; zstyle ':completion:*' menu no; LISTMAX=100000"
zpty -w probe "print -r -- '<'ready'>'"
zpty -r probe out '*<ready>*' || exit 3
zpty -n -w probe "$line"$'\t'
zpty -w probe $'\C-u'"print -r -- '<'done'>'"
output=
while zpty -r probe chunk; do
  output+=$chunk
  [[ $output == *'<done>'* ]] && break
done
zpty -d probe
print -r -- ${(F)${(M)${(f)output//$'\r'/}:#*<match>*}} | sed 's/.*<match>//; s#</match>.*##' | sort -u

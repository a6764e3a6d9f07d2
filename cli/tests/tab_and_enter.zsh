#!/usr/bin/env zsh
# What a command line becomes when Tab is pressed at its end and then Enter:
# drives an interactive bash, fish or zsh in a pseudo-terminal with the
# completion loaded, and the program replaced by a function that writes the
# arguments it is given to OUTPUT, each ended by a NUL byte.
#   tab_and_enter.zsh bash|fish|zsh COMPLETIONS_FOLDER WORKING_FOLDER 'COMMAND LINE' OUTPUT
zmodload zsh/zpty || exit 2
shell=$1 folder=$2 where=$3 line=$4 output=$5
# The markers are printed joined from two halves, so that the echo of the
# commands typed never shows them.
case $shell in
  bash)
    zpty probe bash --norc --noprofile -i
    zpty -w probe "PS1=''; bind 'set enable-bracketed-paste off' 2>/dev/null"
    zpty -w probe "source ${(q)folder}/jpeg-to-pdf-cli.bash"
    zpty -w probe "jpeg-to-pdf-cli() { printf '%s\\0' \"\$@\" > ${(q)output}; echo '<do''ne>'; }"
    ;;
  fish)
    zpty probe fish --no-config -i
    zpty -w probe "function fish_prompt; end; function fish_greeting; end"
    zpty -w probe "source ${(q)folder}/jpeg-to-pdf-cli.fish"
    zpty -w probe "function jpeg-to-pdf-cli; printf '%s\\0' \$argv > ${(q)output}; echo '<do''ne>'; end"
    ;;
  zsh)
    zpty probe zsh -f -i
    zpty -w probe "PROMPT='' RPROMPT=''; unsetopt zle_bracketed_paste 2>/dev/null"
    zpty -w probe "fpath=(${(q)folder} \$fpath); autoload -Uz compinit; compinit -u -D"
    zpty -w probe "zstyle ':completion:*' menu no"
    zpty -w probe "jpeg-to-pdf-cli() { printf '%s\\0' \"\$@\" > ${(q)output}; echo '<do''ne>'; }"
    ;;
  *) exit 2 ;;
esac
zpty -w probe "cd ${(q)where}; echo '<rea''dy>'"
zpty -r probe out '*<ready>*' || exit 3
zpty -n -w probe "$line"$'\t'
zpty -n -w probe $'\r'
out=
while zpty -r probe chunk; do
  out+=$chunk
  [[ $out == *'<done>'* ]] && break
done
zpty -d probe

#!/usr/bin/env bash
# The completions in the shells themselves: an interactive bash (the completion sourced) and zsh
# (the completion on its fpath, compinit) in a private tmux, a line typed and Tab pressed; the
# command line and the cursor after it are read back. zsh is left out where it is not installed.
# Usage: shell_completion_test.sh BASH_COMPLETION ZSH_COMPLETION_DIR
source "$(dirname "$0")/lib.sh"
bash_completion=$(realpath "$1") zsh_dir=$(realpath "$2")
command -v tmux >/dev/null || { echo "tmux is not installed (apt-get install tmux)"; exit 77; }

mkdir -p "$scratch/files/sub"
touch "$scratch/files/SAMPLE.LST" "$scratch/files/sample.asc" "$scratch/files/sub/inner.asc"
unset TMUX
# A server of its own for each shell: a name is never used again once its server is gone.
shell=bash
tmux_() { tmux -L "recflip-completion-$$-$shell" "$@"; }
stop_server() {  # and its socket, which tmux leaves behind
  local socket
  socket=$(tmux_ display -p '#{socket_path}' 2>/dev/null) || return 0
  tmux_ kill-server 2>/dev/null || true
  rm -f "$socket"
}
trap 'stop_server; rm -rf "$scratch"' EXIT

# wait_for TEXT: until the pane's cursor row reads TEXT (trailing blanks aside) with the cursor
# at column CURSOR (0-based), for up to 5 s.
wait_for() {
  local text=$1 cursor=$2 row line x deadline=$((SECONDS + 5))
  while [ "$SECONDS" -le "$deadline" ]; do
    read -r x row < <(tmux_ display -p -t t '#{cursor_x} #{cursor_y}')
    line=$(tmux_ capture-pane -p -t t | sed -n "$((row + 1))p")
    [ "$line" = "$text" ] && [ "$x" = "$cursor" ] && return 0
    sleep 0.01
  done
  fail "$shell: the line reads '$line' with the cursor at $x, expected '$text' at $cursor"
}

# complete_line TYPED EXPECTED: types TYPED, presses Tab, and expects the line EXPECTED (a
# trailing blank where one is typed for the user), then clears the line.
complete_line() {
  local typed=$1 expected=$2
  tmux_ send-keys -t t -l "$typed"
  tmux_ send-keys -t t Tab
  wait_for "\$ ${expected% }" $((2 + ${#expected}))
  tmux_ send-keys -t t C-u
  wait_for '$' 2
}

cases() {
  complete_line 'recflip -d:sam' 'recflip -d:sample.asc '
  complete_line 'recflip -C:1 -A:su' 'recflip -C:1 -A:sub/'
  complete_line 'recflip -A:sub/' 'recflip -A:sub/inner.asc '
  complete_line 'recflip -D' 'recflip -D:'
  complete_line 'recflip -c:2' 'recflip -c:2 '
  complete_line 'recflip --v' 'recflip --version '
}

tmux_ -f /dev/null new-session -d -x 80 -y 25 -s t -c "$scratch/files" -e PS1='$ ' \
  bash --norc --noprofile -i \; set -g status off
tmux_ send-keys -t t "source '$bash_completion'; clear" Enter
wait_for '$' 2
cases
stop_server

if command -v zsh >/dev/null; then
  shell=zsh
  tmux_ -f /dev/null new-session -d -x 80 -y 25 -s t -c "$scratch/files" -e PS1='$ ' \
    zsh -f -i \; set -g status off
  tmux_ send-keys -t t "fpath=('$zsh_dir' \$fpath); autoload -Uz compinit; compinit -u -D; clear" Enter
  wait_for '$' 2
  cases
else
  echo "zsh is not installed, so only bash was checked (apt-get install zsh)"
fi

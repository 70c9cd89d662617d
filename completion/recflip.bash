# bash completion for recflip: -C:1 and -C:2, file names after -D: and -A: (either case of the
# letter), --help and --version.

_recflip() {
  # Bash splits "-D:name" at the colon when COMP_WORDBREAKS holds one ("-D" ":" "name"); the
  # word is joined again here, and the replies then replace only what follows the colon.
  local i=$COMP_CWORD word=${COMP_WORDS[COMP_CWORD]}
  while ((i > 1)) && [[ $word == :* || ${COMP_WORDS[i - 1]} == *: ]]; do
    ((i--))
    word=${COMP_WORDS[i]}$word
  done

  local option=${word:0:3} candidate
  local -a replies=()
  case $word in
    -[Cc]:*)
      replies=("${option}1" "${option}2")
      ;;
    -[DdAa]:*)
      while IFS= read -r candidate; do
        [[ -d $candidate ]] && candidate+=/
        replies+=("$option$candidate")
      done < <(compgen -f -- "${word:3}")
      ;;
    -[cda]*)
      replies=(-c:1 -c:2 -d: -a:)
      ;;
    *)
      replies=(-C:1 -C:2 -D: -A: --help --version)
      ;;
  esac

  COMPREPLY=()
  for candidate in "${replies[@]}"; do
    [[ $candidate == "$word"* ]] && COMPREPLY+=("$candidate")
  done
  # An option that still takes a name, and a directory, are followed by no blank.
  if ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} == *[:/] ]]; then
    compopt -o nospace 2>/dev/null
  fi
  if [[ $COMP_WORDBREAKS == *:* && $word == *:* ]]; then
    local typed=${word%"${word##*:}"}
    COMPREPLY=("${COMPREPLY[@]#"$typed"}")
  fi
}
complete -F _recflip recflip

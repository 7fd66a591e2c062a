# Bash completion for vellumark: commands, tag kinds, each command's and each kind's options,
# the items of a choice, rule ids after --explain, and snippet ids. Everything is read from the
# program's own help and lists, so the completion follows the program it completes.

# The words of the program's answer to its arguments; errors and a missing program give none.
_vellumark_ask() {
  "${_vellumark_program:-vellumark}" "$@" 2>/dev/null
}

# The options a help text names: every --word in it, once.
_vellumark_options_in() {
  _vellumark_ask "$@" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u
}

# The commands: the first word of each row of the help's command list.
_vellumark_commands() {
  _vellumark_ask --help | sed -n '/^Commands/,/^$/s/^  \([a-z][a-z0-9-]*\)\( .*\)\{0,1\}$/\1/p' | sort -u
}

# The tag kinds: the rows of "tag --help"'s kind list.
_vellumark_kinds() {
  _vellumark_ask tag --help | sed -n '/^Kinds:/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p'
}

# What a tag kind's option takes, as its help names it: TEXT, ITEM, or nothing.
_vellumark_value_of() {
  local kind=$1 option=$2
  _vellumark_ask tag "$kind" --help | sed -n "s/^  --$option \(TEXT\|ITEM\)\( .*\)\{0,1\}\$/\1/p" | head -1
}

# The items of a tag kind's choice, by index and by text, one per line.
_vellumark_items() {
  local kind=$1 option=$2
  _vellumark_ask tag "$kind" --help | awk -v option="  --$option ITEM" '
    index($0, option) == 1 { inside = 1; next }
    inside && /^ +[0-9]+  / { sub(/^ +/, ""); n = $1; sub(/^[0-9]+  /, ""); print n; print; next }
    inside { exit }'
}

_vellumark() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD - 1]}
  local _vellumark_program=${COMP_WORDS[0]}
  local IFS=$'\n'
  COMPREPLY=()

  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W "$(_vellumark_commands; printf '%s\n' --help --version)" -- "$current"))
    return
  fi

  local command=${COMP_WORDS[1]}
  case $command in
    tag)
      if [ "$COMP_CWORD" -eq 2 ]; then
        COMPREPLY=($(compgen -W "$(_vellumark_kinds; echo --help)" -- "$current"))
        return
      fi
      local kind=${COMP_WORDS[2]}
      if [ "$previous" = --charset ]; then
        COMPREPLY=($(compgen -W $'gbk\nutf-8' -- "$current"))
        return
      fi
      if [[ $previous == --* && $COMP_CWORD -gt 3 ]]; then
        case $(_vellumark_value_of "$kind" "${previous#--}") in
          ITEM) COMPREPLY=($(compgen -W "$(_vellumark_items "$kind" "${previous#--}")" -- "$current")); return ;;
          TEXT) return ;; # typed as into the box
        esac
      fi
      COMPREPLY=($(compgen -W "$(_vellumark_options_in tag "$kind")" -- "$current"))
      ;;
    snippet)
      if [ "$previous" = --page ]; then
        COMPREPLY=($(compgen -W "$(_vellumark_ask snippet --list | cut -f2 | sed 's/^ *//; s/ *$//' | sort -u)" -- "$current"))
      elif [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$(_vellumark_options_in snippet)" -- "$current"))
      else
        COMPREPLY=($(compgen -W "$(_vellumark_ask snippet --list | cut -f1 | sort -u)" -- "$current"))
      fi
      ;;
    check)
      case $previous in
        --explain) COMPREPLY=($(compgen -W "$(_vellumark_ask rules | cut -d' ' -f1)" -- "$current")); return ;;
        --format) COMPREPLY=($(compgen -W $'text\njson' -- "$current")); return ;;
        --encoding | --charset) COMPREPLY=($(compgen -W $'utf-8\ngbk' -- "$current")); return ;;
        --color) COMPREPLY=($(compgen -W $'auto\nalways\nnever' -- "$current")); return ;;
        --site) compopt -o dirnames 2>/dev/null; COMPREPLY=($(compgen -d -- "$current")); return ;;
        --db) return ;;
      esac
      if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$(_vellumark_options_in check)" -- "$current"))
      else
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$current"))
      fi
      ;;
    site)
      case $previous in
        --format) COMPREPLY=($(compgen -W $'text\njson' -- "$current")); return ;;
        --site) compopt -o dirnames 2>/dev/null; COMPREPLY=($(compgen -d -- "$current")); return ;;
        --db) return ;; # mysql://USER@HOST[:PORT]/DB or sqlite:PATH, typed
      esac
      if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$(_vellumark_options_in site)" -- "$current"))
      elif [ "$COMP_CWORD" -eq 2 ]; then
        compopt -o dirnames 2>/dev/null
        COMPREPLY=($(compgen -W columns -- "$current") $(compgen -d -- "$current"))
      else
        compopt -o dirnames 2>/dev/null
        COMPREPLY=($(compgen -d -- "$current"))
      fi
      ;;
    render)
      case $previous in
        --site) compopt -o dirnames 2>/dev/null; COMPREPLY=($(compgen -d -- "$current")); return ;;
        --db | --aid | --tid | --page) return ;; # typed
      esac
      if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$(_vellumark_options_in render)" -- "$current"))
      else
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$current"))
      fi
      ;;
    lsp)
      case $previous in
        --encoding) COMPREPLY=($(compgen -W $'utf-8\ngbk' -- "$current")); return ;;
      esac
      COMPREPLY=($(compgen -W "$(_vellumark_options_in lsp)" -- "$current"))
      ;;
    rules)
      COMPREPLY=($(compgen -W "$(_vellumark_options_in rules)" -- "$current"))
      ;;
  esac
}

complete -F _vellumark vellumark

# bash completion for brontel-cli: commands, options, their values, and file names where a file
# is wanted.
_brontel_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local command=${COMP_WORDS[1]}
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W 'to-c to-bin name --help --version' -- "$cur")
    return
  fi
  case $prev in
    -o | --output | --source-name | --asset-path)
      compopt -o filenames
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
    -d | --dir)
      compopt -o filenames
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return ;;
    --align)
      mapfile -t COMPREPLY < <(compgen -W '1 2 4 8 16 32 64 128 256 512 1024 4096' -- "$cur")
      return ;;
    --table-form)
      mapfile -t COMPREPLY < <(compgen -W 'list string incbin embed' -- "$cur")
      return ;;
    --name | --section | --include-prefix)
      return ;;
  esac
  if [[ $cur == -* ]]; then
    local options='--help'
    case $command in
      to-c) options+=' -o --output -d --dir --name --source-name --header --section --align
        --table-form --asset-path --include-prefix' ;;
      to-bin) options+=' -o --output' ;;
      name) options+=' --name --header --cmake' ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  compopt -o filenames
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -F _brontel_cli brontel-cli

# SPDX-License-Identifier: MIT
# bash completion of the lindqar tool: its commands, each command's options, and file
# names where a command takes files.
_lindqar() {
  local cur prev words cword
  _init_completion || return

  local commands="env find fetch checksum sort resolve native match version-compare whoami tail time"
  if [[ $cword -eq 1 ]]; then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi

  local command=${words[1]} options
  case $command in
    env) options="--prefix --create --check --library-form --json --help" ;;
    find) options="--dir --all --cwd --prefix --library-form --json --help" ;;
    fetch) options="--mode --dir --prefix --library-form --json --help" ;;
    checksum) options="--total --check -c --ignore-missing --quiet --status --strict --warn -w --zero -z --jobs -j --progress --json --help" ;;
    sort)
      options="--natural --reverse -r --descending --ignore-case -f --unique -u --zero-terminated -z --output -o"
      options+=" --buffer-size -S --temporary-directory -T --parallel --help"
      ;;
    resolve) options="--library-form --json --help" ;;
    native) options="--json --help" ;;
    match) options="--quiet -q --help" ;;
    version-compare) options="--json --help" ;;
    whoami) options="--json --help" ;;
    tail | time) options="--help" ;;
    *) return ;;
  esac

  case $prev in
    --mode)
      COMPREPLY=($(compgen -W "0 1 2 17 18 33 34" -- "$cur"))
      return
      ;;
    --dir)
      [[ $command == fetch ]] && _filedir -d
      [[ $command == fetch ]] && return
      ;;
    --prefix | -S | --buffer-size | -j | --jobs | --parallel) return ;;
    -T | --temporary-directory)
      _filedir -d
      return
      ;;
    -o | --output)
      _filedir
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  case $command in
    checksum | sort) _filedir ;;
    version-compare)
      [[ $cword -eq 3 ]] && COMPREPLY=($(compgen -W "lt le eq ne ge gt" -- "$cur"))
      ;;
  esac
}
complete -F _lindqar lindqar

# Sourced by the script tests. The commands given to `at_exit` run however
# the script ends: at its end, on an error under set -e, on HUP, INT or TERM.
# `run_stoppable` runs a command in the background and waits for it, so that
# a signal reaches the traps at once and the command is stopped with it.
exit_commands=
stoppable=
at_exit() {
  exit_commands="$exit_commands
$*"
}
run_exit_commands() {
  if [ -n "$stoppable" ]; then
    kill "$stoppable" 2>/dev/null || true
    wait "$stoppable" 2>/dev/null || true
  fi
  eval "$exit_commands"
}
trap run_exit_commands EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs "$@" and returns its status.
run_stoppable() {
  "$@" &
  stoppable=$!
  run_status=0
  wait "$stoppable" || run_status=$?
  stoppable=
  return "$run_status"
}

#!/bin/sh
# Plays a match between two engines inside Debian's xboard on virtual X
# servers, several games at a time, and prints the score, the Elo difference
# with its 95% error and every fault (time loss, illegal move, false claim,
# crash) with its game.
#
# usage: tools/match.sh [options] <engine A> <engine B>
#   an engine is an xboard engine's command line, or uci:<command line> for a
#   UCI engine, which xboard drives through polyglot
#   -n GAMES       games to play, rounded up to an even number (default 100)
#   -tc CONTROL    S+I: S seconds a game and I seconds a move (default 10+0.1);
#                  M/S: M moves in S seconds, repeating
#   -c GAMES       games played side by side (default 4)
#   -o FOLDER      where the games and logs go (default match-out)
#   -openings PGN  opening lines (default pgn-extract's eco.pgn)
#   -plies N       plies of each opening line (default 8)
#   -seed N        which openings are drawn (default 1)
#   -names A,B     names in the games (default A,B)
#   -dir FOLDER    the engines' working folder (default the current one)
#   -sprt E0,E1    stop early once a sequential test decides between an
#                  Elo difference of E0 and one of E1 (5% errors each way);
#                  -n stays the most games played
#   -debug         keep xboard's log of the engines' traffic
# Every opening is played twice, each engine taking each colour once. Exit
# status 0 when the match was played, 1 when it could not be, whatever the
# score; faults are printed, they do not change the status.
set -eu

games=100 control=10+0.1 side_by_side=4 out=match-out plies=8 seed=1 names=A,B
openings=/usr/share/pgn-extract/eco.pgn dir=$(pwd) debug=false sprt=""
usage() { sed -n '2,26p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    -n) games=$2; shift 2 ;;
    -tc) control=$2; shift 2 ;;
    -c) side_by_side=$2; shift 2 ;;
    -o) out=$2; shift 2 ;;
    -openings) openings=$2; shift 2 ;;
    -plies) plies=$2; shift 2 ;;
    -seed) seed=$2; shift 2 ;;
    -names) names=$2; shift 2 ;;
    -dir) dir=$2; shift 2 ;;
    -sprt) sprt=$2; shift 2 ;;
    -debug) debug=true; shift ;;
    -h|--help) usage ;;
    -*) echo "match.sh: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || usage
engine_a=$1 engine_b=$2
name_a=${names%%,*} name_b=${names#*,}
case $games in ''|*[!0-9]*) echo "match.sh: -n wants a number" >&2; exit 2 ;; esac
case $side_by_side in ''|*[!0-9]*|0) echo "match.sh: -c wants a number above 0" >&2; exit 2 ;; esac
[ "$name_a" != "$name_b" ] || { echo "match.sh: the two names must differ" >&2; exit 2; }
games=$(( (games + 1) / 2 * 2 ))
if [ -n "$sprt" ]; then
  elo0=${sprt%%,*} elo1=${sprt#*,}
  awk -v a="$elo0" -v b="$elo1" 'BEGIN { ok = a ~ /^-?[0-9.]+$/ && b ~ /^-?[0-9.]+$/ && b + 0 > a + 0; exit !ok }' ||
    { echo "match.sh: -sprt wants E0,E1 with E1 above E0" >&2; exit 2; }
fi

xboard=/usr/games/xboard pgn_extract=/usr/games/pgn-extract
# xboard runs a UCI engine through the "polyglot" it finds on the path.
PATH=$PATH:/usr/games
export PATH
for tool in $xboard $pgn_extract /usr/games/polyglot /usr/bin/xvfb-run /usr/bin/xauth; do
  [ -x "$tool" ] || { echo "match.sh: missing $tool (tools/install_deps.sh match installs it)" >&2; exit 1; }
done
[ -f "$openings" ] || { echo "match.sh: no opening file $openings" >&2; exit 1; }

# xboard's time control words: "-tc M:SS -inc I" or "-mps M -tc M:SS".
case $control in
  *+*) seconds=${control%%+*} increment=${control#*+} moves=40 ;;
  */*) moves=${control%%/*} seconds=${control#*/} increment=-1 ;;
  *) echo "match.sh: -tc wants S+I or M/S" >&2; exit 2 ;;
esac
minutes_seconds=$(awk -v s="$seconds" 'BEGIN { m = int(s / 60); printf "%d:%02d", m, s - 60 * m }')

mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/home" "$out"/xboard-*.out "$out"/xboard-*.debug "$out/games.pgn" "$out/match.trn"
mkdir -p "$out/home"
: >"$out/hung.txt"

# The openings: lines of at least `plies` plies cut to that length, no two
# ending in the same position, drawn in an order the seed fixes.
$pgn_extract -s -pl"$plies" --plylimit "$plies" -D -7 -C -w1000 "$openings" -o "$out/lines.pgn" 2>/dev/null ||
  { echo "match.sh: pgn-extract could not read $openings" >&2; exit 1; }
awk -v seed="$seed" -v wanted=$((games / 2)) '
  BEGIN { RS = ""; srand(seed) }
  /^\[/ { tags = $0; next }
  { n++; line[n] = tags "\n\n" $0 }
  END {
    if (n == 0) exit 1
    for (i = n; i > 1; i--) { j = int(rand() * i) + 1; t = line[i]; line[i] = line[j]; line[j] = t }
    for (k = 0; k < wanted; k++) printf "%s\n\n", line[k % n + 1]
  }' "$out/lines.pgn" >"$out/openings.pgn" || { echo "match.sh: no opening of $plies plies in $openings" >&2; exit 1; }

# An engine's line in xboard's engine list: the name, the command, the
# folder, the name in the games, and polyglot for a UCI engine.
engine_line() {  # name, engine
  case $2 in
    uci:*) printf '"%s" -fcp "%s" -fd "%s" -fn "%s" -fUCI\n' "$1" "${2#uci:}" "$dir" "$1" ;;
    *) printf '"%s" -fcp "%s" -fd "%s" -fn "%s"\n' "$1" "$2" "$dir" "$1" ;;
  esac
}
engines=$(engine_line "$name_a" "$engine_a"; engine_line "$name_b" "$engine_b")

# The tourney file every xboard instance shares: one pairing of `games`
# games, each opening twice (index -2), colours alternating. B is listed
# first: xboard refuses a second engine that names no variants, and B is
# the opponent, which is more often such an engine.
cat >"$out/match.trn" <<EOF
-participants {$name_b
$name_a
}
-seedBase $seed
-tourneyType 0
-tourneyCycles 1
-defaultMatchGames $games
-syncAfterRound false
-syncAfterCycle false
-saveGameFile "$out/games.pgn"
-loadGameFile "$out/openings.pgn"
-loadGameIndex -2
-loadPositionFile ""
-loadPositionIndex 1
-rewindIndex 0
-usePolyglotBook false
-polyglotBook ""
-bookDepth 12
-bookVariation 50
-discourageOwnBooks false
-defaultHashSize 64
-defaultCacheSizeEGTB 4
-ponderNextMove false
-smpCores 1
-searchTime ""
-mps $moves
-tc $minutes_seconds
-inc $increment
-results ""
EOF

# The results string holds one character a game played (+, - or =), a * for
# a game playing and a blank for one not started.
results() { sed -n 's/^-results "\(.*\)"$/\1/p' "$out/match.trn"; }
played() { results | tr -cd '+=-' | wc -c; }
started() { results | tr -cd '+=*-' | wc -c; }

# Each instance runs in its own session so that it can be ended with every
# process it started. Without -autoCallFlag nobody calls a flag; xboard
# charges the time it spends animating a move to the engines' clocks, so
# -xanimate turns the animation off.
# The xboards run in sessions of their own, out of reach of the terminal's
# interrupt: a match stopped by a signal ends them itself and reports the
# games played so far.
interrupted=0
trap 'interrupted=1' INT TERM HUP
pids="" instances=0
start_instance() {
  instances=$((instances + 1))
  i=$instances
  logs="-debug false"
  [ "$debug" = true ] && logs="-debug true -nameOfDebugFile $out/xboard-$i.debug"
  # shellcheck disable=SC2086
  # The engine list must be read before the tourney file, and Debian's
  # automatic install of engines kept from rewriting it.
  HOME=$out/home setsid xvfb-run -a $xboard -autoInstall "" -firstChessProgramNames "$engines" \
    -tf "$out/match.trn" -mm true \
    -autoCallFlag true -testClaims true -checkMates true -materialDraws true -trivialDraws false \
    -popupExitMessage false -popupMoveErrors false -saveSettingsOnExit false \
    -soundProgram true -matchPause 500 -xanimate $logs >"$out/xboard-$i.out" 2>&1 &
  pids="$pids $!"
  eval "log_$!=$i dead_child_$!="
  sleep 1
}
while [ "$instances" -lt "$side_by_side" ] && [ "$instances" -lt "$games" ]; do start_instance; done

# When a UCI engine dies, its polyglot ends, and xboard neither reaps it nor
# ends the game: it spins while the other engine waits. (The death of an
# xboard engine it scores as a loss and plays on.) An instance whose xboard keeps a
# dead polyglot for 10 seconds while its live engines spend no time is
# ended, its game reported unfinished with polyglot's last words, and a new
# instance takes its place while games are left to start.
hung=0
end_hung_instances() {
  for p in $pids; do
    x=$(ps -o pid=,comm= -g "$p" 2>/dev/null | awk '$2 == "xboard" { print $1; exit }')
    [ -n "$x" ] || continue
    # The live children's processor seconds, or nothing without a dead polyglot.
    cpu=$(ps -o stat=,comm=,times= --ppid "$x" 2>/dev/null |
      awk '$1 ~ /Z/ && $2 == "polyglot" { dead = 1 } $1 !~ /Z/ { s += $3 } END { if (dead) print s + 0 }')
    if [ -z "$cpu" ]; then
      eval "dead_child_$p="
      continue
    fi
    now=$(date +%s)
    eval "since=\${dead_child_$p:-}"
    if [ -z "$since" ]; then
      eval "dead_child_$p='$now $cpu'"
      continue
    fi
    set -- $since
    [ $((now - $1)) -ge 10 ] || continue
    if [ "$cpu" -gt "$2" ]; then
      eval "dead_child_$p="
      continue
    fi
    eval "log=\$out/xboard-\$log_$p.out"
    why=$(grep -h -E 'POLYGLOT|exited|terminated' "$log" | tail -n 1 | sed 's/^xboard: //')
    echo "${why:-an engine died and xboard did not end the game}" >>"$out/hung.txt"
    echo "match.sh: a game hung after an engine died (see $log); going on without it" >&2
    kill -KILL "$x" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
    pids=$(echo "$pids" | tr ' ' '\n' | grep -v -x "$p" | tr '\n' ' ')
    hung=$((hung + 1))
    if [ "$(started)" -lt "$games" ]; then start_instance; fi
  done
}

# One line a game: its number in the match (its Round), White, Black, the
# result and how it ended (xboard's last comment, which may run over lines).
# An xboard that ended a game on an engine's death saves it again, unfinished,
# when it is itself ended: that second copy is left out.
game_lines() {
awk '
  /^\[White "/ { white = $0; sub(/^\[White "/, "", white); sub(/"\]$/, "", white); text = ""; next }
  /^\[Black "/ { black = $0; sub(/^\[Black "/, "", black); sub(/"\]$/, "", black); next }
  /^\[Round "/ { round = $0; sub(/^\[Round "/, "", round); sub(/"\]$/, "", round); next }
  /^\[/ { next }
  {
    text = text " " $0
    if ($0 ~ /(^| )(1-0|0-1|1\/2-1\/2|\*)$/) {
      n++
      number[n] = round ~ /^[0-9]+$/ ? round : n
      result[n] = $NF
      if ($NF != "*") ended[number[n]] = 1
      why = text; sub(/^.*\{/, "", why); sub(/\}.*$/, "", why)
      rest[n] = white "\t" black "\t" $NF "\t" why
      text = ""; round = ""
    }
  }
  END {
    for (k = 1; k <= n; k++)
      if (result[k] != "*" || !(number[k] in ended)) printf "%d\t%s\n", number[k], rest[k]
  }' "$out/games.pgn" >"$out/games.txt"
}


# The sequential test on the games so far: its log-likelihood ratio and H1
# (E1 holds), H0 (E0 holds) or - (play on). Scores are modelled with draws
# (the normal approximation of the trinomial); each outcome counts half a
# game more, so that a few one-sided games alone cannot decide.
sprt_state() {
  awk -F '\t' -v a="$name_a" -v e0="$elo0" -v e1="$elo1" '
    function score(e) { return 1 / (1 + exp(-e * log(10) / 400)) }
    $4 == "1/2-1/2" { d++ }
    $4 == "1-0" || $4 == "0-1" { if (($4 == "1-0") == ($2 == a)) w++; else l++ }
    END {
      w += 0.5; l += 0.5; d += 0.5; n = w + l + d
      s = (w + d / 2) / n; v = (w + d / 4) / n - s * s
      s0 = score(e0); s1 = score(e1)
      llr = n * (s1 - s0) * (2 * s - s0 - s1) / (2 * v)
      bound = log(0.95 / 0.05)
      printf "%.2f %s\n", llr, (llr >= bound ? "H1" : (llr <= -bound ? "H0" : "-"))
    }' "$out/games.txt"
}

# A game lasts at most about 2 * (time + 200 moves' increments); no game
# that has not ended by then will.
limit=$(awk -v s="$seconds" -v i="$increment" -v m="$moves" -v g="$games" -v c="$side_by_side" 'BEGIN {
  if (i < 0) i = 0; game = 2 * (s * (m > 100 ? 1 : 100 / m) + 100 * i) + 30
  printf "%d", (g / c + 1) * game * 2 + 120 }')
start=$(date +%s)
reported=0 tested=0 verdict="-"
while :; do
  alive=0
  for p in $pids; do kill -0 "$p" 2>/dev/null && alive=1; done
  [ "$alive" -eq 0 ] && break
  [ "$interrupted" -eq 1 ] && { echo "match.sh: stopped by a signal" >&2; break; }
  end_hung_instances
  [ $(($(played) + hung)) -ge "$games" ] && break
  # xboard stops on a fatal error (an engine it cannot start) but stays up.
  if grep -h -E "^xboard: (Failed|No engine|Can't|Bad|Could not)" "$out"/xboard-*.out >&2; then
    echo "match.sh: xboard failed" >&2
    break
  fi
  now=$(date +%s)
  [ $((now - start)) -gt "$limit" ] && { echo "match.sh: the match ran out of time ($limit s)" >&2; break; }
  n=$(played)
  if [ "$n" -ge $((reported + 20)) ]; then reported=$n; echo "$reported games played"; fi
  if [ -n "$sprt" ] && [ "$n" -gt "$tested" ] && [ -f "$out/games.pgn" ]; then
    tested=$n
    game_lines
    verdict=$(sprt_state | cut -d' ' -f2)
    [ "$verdict" = "-" ] || { echo "the sequential test decided after $n games"; break; }
  fi
  sleep 2
done
# An instance whose last game is over waits for games left to others: end
# its xboard once every game has a result; xvfb-run then stops its X server
# and removes its files.
# An xboard stopped in the middle of a game (by the sequential test or a
# signal) may not heed TERM: after 10 seconds it is killed, and xvfb-run still cleans up.
xboards() { for p in $pids; do ps -o pid=,comm= -g "$p" 2>/dev/null | awk '$2 == "xboard" { print $1 }'; done; }
sleep 2
for x in $(xboards); do kill -TERM "$x" 2>/dev/null || true; done
waited=0
while [ -n "$(xboards)" ] && [ "$waited" -lt 10 ]; do sleep 1; waited=$((waited + 1)); done
for x in $(xboards); do kill -KILL "$x" 2>/dev/null || true; done
for p in $pids; do wait "$p" 2>/dev/null || true; done

[ -f "$out/games.pgn" ] || [ "$hung" -eq 0 ] || : >"$out/games.pgn"
[ -f "$out/games.pgn" ] || { echo "match.sh: no game was saved (see $out/xboard-1.out)" >&2; exit 1; }
game_lines

# The score of A, the Elo difference with its 95% error, then the faults.
stopped=$interrupted
[ "$verdict" = "-" ] || stopped=1
# A game started but never saved is one an engine's death hung (its reason
# from hung.txt), or, in a match stopped early, one cut short. Games of the
# same parity are played with the same colours.
awk -F '\t' -v a="$name_a" -v b="$name_b" -v control="$control" -v wanted="$games" -v stopped="$stopped" \
  -v results="$(results)" -v hungfile="$out/hung.txt" '
  function elo(p) { return -400 * log(1 / p - 1) / log(10) }
  BEGIN { while ((getline line < hungfile) > 0) hung[++hungs] = line }
  {
    saved[$1] = 1; white[$1 % 2] = $2; black[$1 % 2] = $3
    ours = ($2 == a) ? "white" : "black"
    if ($4 == "1/2-1/2") { d++; s = 0.5 }
    else if ($4 == "*") { u++; s = -1; if (stopped) next }
    else if (($4 == "1-0") == (ours == "white")) { w++; s = 1 } else { l++; s = 0 }
    if (s >= 0) { n++; sum += s; sq += s * s }
    why = tolower($5); kind = ""
    if (why ~ /on time|flag fell/) kind = "time loss"
    else if (why ~ /forfeit|illegal/) kind = "illegal move"
    else if (why ~ /false/) kind = "false claim"
    else if (why ~ /exit|connection|abort|crash|error (writing|reading)|terminated/ || $4 == "*") kind = "crash or unfinished"
    if (kind != "") faults = faults sprintf("fault: game %d (%s White, %s Black, %s): %s: %s\n", $1, $2, $3, $4, kind, $5)
  }
  END {
    for (r = 1; r <= wanted; r++) {
      if ((r in saved) || substr(results, r, 1) != "*") continue
      if (used < hungs) why = hung[++used]
      else if (stopped) continue
      else why = "not saved"
      if ((r % 2) in white) { w_ = white[r % 2]; b_ = black[r % 2] }
      else if (((r + 1) % 2) in white) { w_ = black[(r + 1) % 2]; b_ = white[(r + 1) % 2] }
      else { w_ = "?"; b_ = "?" }
      faults = faults sprintf("fault: game %d (%s White, %s Black, *): crash or unfinished: %s\n", r, w_, b_, why)
    }
    while (used < hungs) faults = faults sprintf("fault: a game not saved: crash or unfinished: %s\n", hung[++used])
    printf "%s vs %s at %s: %d games of %d\n", a, b, control, n, wanted
    if (n == 0) { printf "%s", faults; exit 1 }
    p = sum / n
    printf "%s: %d wins, %d losses, %d draws (W/L/D %d/%d/%d), score %.1f%%\n", a, w, l, d, w, l, d, 100 * p
    sd = sqrt((sq / n - p * p) / n)
    lo = p - 1.96 * sd; hi = p + 1.96 * sd
    if (p <= 0 || p >= 1) printf "Elo difference: %s (no error with a score of %.0f%%)\n", (p <= 0 ? "-inf" : "+inf"), 100 * p
    else if (lo <= 0 || hi >= 1) printf "Elo difference: %+.1f (95%% interval open-ended)\n", elo(p)
    else printf "Elo difference: %+.1f +/- %.1f (95%%)\n", elo(p), (elo(hi) - elo(lo)) / 2
    printf "%s", faults
    if (faults == "") print "faults: none"
  }' "$out/games.txt"
if [ -n "$sprt" ]; then
  set -- $(sprt_state)
  case $2 in
    H1) decision="stopped: the difference is $elo1 or more" ;;
    H0) decision="stopped: the difference is $elo0 or less" ;;
    *) decision="undecided" ;;
  esac
  bound=$(awk 'BEGIN { printf "%.2f", log(0.95 / 0.05) }')
  echo "sequential test of $elo0 against $elo1 Elo: LLR $1 (bounds -$bound, $bound), $decision"
fi
echo "games: $out/games.pgn"

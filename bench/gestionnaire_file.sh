#!/usr/bin/env bash
# bench/gestionnaire_file.sh K [MANAGER] [CORE]: the calculation manager program's own processor
# time over a calculation split by source, the 4 K² sources of a hall of K x K workshops.
# A temporary installation takes the built engine, Joinwell and data of build/dist and the manager
# program given (build/dist/bin/HalvaneCalcul by default); the manager runs offscreen on one core
# (CORE, 0 by default: it then runs one engine at a time, on that core too). Once it is up, the
# hall's calculation is queued as the calculation window queues it (bench/lancer_parties: one ray
# a source, no reflection), and the manager runs every part and the consolidation. Prints the
# parts, the manager's user and system time from its start to the consolidated end (its engines
# and Joinwell not counted), the same for the queue alone (after the manager was up), the wall time
# of the queue, and the time from one part's end to the next part's start (median, longest, and
# their sum: the time the core waited for the manager between engines).
# Needs a Release build of HalvaneCalcul, Quavix2, Joinwell, generer_hall and lancer_parties.
set -euo pipefail
k=${1:?usage: bench/gestionnaire_file.sh K [MANAGER] [CORE]}
racine=$(cd "$(dirname "$0")/.." && pwd)
gestionnaire=$(realpath "${2:-$racine/build/dist/bin/HalvaneCalcul}")
coeur=${3:-0}
dist=$racine/build/dist

travail=$(mktemp -d)
pid=
fin() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$travail"
}
trap fin EXIT

# The installation: the manager copied in bin/ (it finds its installation from its own path).
inst=$travail/inst
solveur=$inst/solveur/acoustique
mkdir -p "$inst/bin" "$solveur" "$travail/calculs"
cp -r "$dist/data" "$dist/help" "$inst/"
cp "$gestionnaire" "$inst/bin/HalvaneCalcul"
cp "$dist/solveur/acoustique/Quavix2" "$dist/solveur/acoustique/Parametres.ini" "$solveur/"
cp "$dist/solveur/acoustique/Joinwell" "$solveur/Joinwell.programme"
# Joinwell removes the parts' files: first note when each part's engine started and ended (its
# log's birth and last change).
cat >"$solveur/Joinwell" <<'EOF'
#!/bin/sh
stat -c '%.9W %.9Y' "$1"_*.log >"$1.temps"
exec "$(dirname "$0")/Joinwell.programme" "$@"
EOF
chmod +x "$solveur/Joinwell"
"$racine/build/bench/generer_hall" "$k" "$travail/calculs/hall.hvn"

# CPU time (user, system, in seconds) of the manager's own threads so far.
cpu() { awk -v t="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.2f %.2f", $12 / t, $13 / t }' "/proc/$pid/stat"; }

QT_QPA_PLATFORM=offscreen taskset -c "$coeur" "$inst/bin/HalvaneCalcul" >"$travail/sortie.txt" 2>&1 &
pid=$!
until [ -f "$solveur/GestionCalculs.ini" ]; do sleep 0.1; done
sleep 1
read -r u0 s0 <<<"$(cpu)"
debut=$(date +%s.%N)
"$racine/build/bench/lancer_parties" "$travail/calculs/hall.hvn" "$solveur" >/dev/null
base=$travail/calculs/hall_propa
# Done when the consolidation wrote the base's end; a part or the consolidation that failed stops
# the run (the state file then holds a "NOK" row).
until grep -qs "X heure" "$base.log"; do
  if grep -qa "^NOK" "$solveur/GestionCalculs.ini"; then
    echo "a part or the consolidation failed: $(tail -c 300 "$base.log" 2>/dev/null | iconv -f CP1252 -t UTF-8)" >&2
    exit 1
  fi
  sleep 0.1
done
duree=$(echo "$(date +%s.%N) - $debut" | bc)
read -r u1 s1 <<<"$(cpu)"

# One engine at a time: the parts in the order they started, each start less the previous end.
attentes=$(sort -n "$base.temps" | awk 'NR > 1 { printf "%.1f\n", ($1 - fin) * 1000 } { fin = $2 }' | sort -n)
mediane=$(awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }' <<<"$attentes")
plus=$(tail -1 <<<"$attentes")
somme=$(awk '{ s += $1 } END { printf "%.1f", s / 1000 }' <<<"$attentes")
printf 'parts %d  manager cpu %s+%s s (queue alone %.2f s)  queue wall %.1f s  end->next start %s ms median, %s ms max, %s s in all\n' \
  "$((4 * k * k))" "$u1" "$s1" "$(echo "$u1 + $s1 - $u0 - $s0" | bc)" "$duree" "$mediane" "$plus" "$somme"

#!/bin/bash
# A real Slurm run of cluster/slurm-generate.sh on a single-node cluster on loopback: a
# 4-shard job array and its merge job make a small collection, which must be byte for byte
# the collection of one `clue20-tool generate` process.
#
#   tests/cluster/slurm_test.sh path/to/clue20-tool
#
# Installs Slurm and munge (Debian packages) when they are missing, starts munged,
# slurmctld and slurmd directly (no systemd) with all their state in a temporary folder,
# and stops each by its pid file when the test ends, whether it passed or not.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 path/to/clue20-tool" >&2; exit 2; }
tool=$(realpath "$1")
project=$(cd "$(dirname "$0")/../.." && pwd)

# Streams 0 and 1 of first seed 1667 solve at attempts 74823 and 1506, so the whole run
# takes seconds.
count=2
first_seed=1667
shards=4

say() { echo "slurm test: $*"; }

if ! command -v slurmctld >/dev/null || ! command -v slurmd >/dev/null || ! command -v sbatch >/dev/null ||
    ! command -v munged >/dev/null; then
    say "installing slurmctld slurmd slurm-client munge"
    export DEBIAN_FRONTEND=noninteractive
    # Another apt-get holding the package lock is waited for, saying so.
    . "$project/scripts/apt-get-waiting.sh"
    apt_get install -y -q slurmctld slurmd slurm-client munge >/dev/null ||
        { apt_get update -q >/dev/null && apt_get install -y -q slurmctld slurmd slurm-client munge >/dev/null; }
fi

work=$(mktemp -d /tmp/clue20-slurm.XXXXXX)
chmod 0755 "$work"
mkdir -m 0700 "$work/munge-key"
mkdir -m 0755 "$work/munge-run" "$work/run" "$work/log" "$work/state" "$work/spool" "$work/out"

# Stops the daemon whose pid file is given, waiting up to ten seconds before SIGKILL.
stop_daemon() {
    local pid_file=$1 pid
    [ -s "$pid_file" ] || return 0
    pid=$(cat "$pid_file")
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

finish() {
    local status=$?
    stop_daemon "$work/run/slurmd.pid"
    stop_daemon "$work/run/slurmctld.pid"
    stop_daemon "$work/run/munged.pid"
    if [ $status -ne 0 ]; then
        say "FAILED; daemon logs follow"
        tail -n 20 "$work"/log/*.log "$work"/out/*.log 2>/dev/null || true
    fi
    rm -rf "$work"
    exit $status
}
trap finish EXIT
trap 'exit 130' INT TERM

# munge: the key in a 0700 folder, the socket in a 0755 folder.
dd if=/dev/urandom of="$work/munge-key/munge.key" bs=1024 count=1 status=none
chmod 0400 "$work/munge-key/munge.key"
socket="$work/munge-run/munge.socket.2"
munged --force --key-file "$work/munge-key/munge.key" --socket "$socket" \
    --pid-file "$work/run/munged.pid" --log-file "$work/log/munged.log" --seed-file "$work/state/munge.seed"

# Two free ports for the daemons.
read -r ctld_port slurmd_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

host=$(hostname -s)
node_line=$(slurmd -C | head -n 1)
export SLURM_CONF="$work/slurm.conf"
cat > "$SLURM_CONF" <<CONF
ClusterName=clue20test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/run/slurmctld.pid
SlurmdPidFile=$work/run/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
MailProg=/bin/true
ReturnToService=2
$node_line NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF

slurmctld -c
slurmd
for _ in $(seq 100); do
    state=$(sinfo -h -o %T 2>/dev/null || true)
    case "$state" in idle*|mixed*|allocated*) break ;; esac
    sleep 0.2
done
say "cluster up (node $host: ${state:-unknown})"

"$project/cluster/slurm-generate.sh" --count $count --first-seed $first_seed --shards $shards --cpus 1 \
    --method search --out-dir "$work/out" --tool "$tool" --wait
"$tool" generate --method search --count $count --first-seed $first_seed --quiet --out "$work/whole.csv"
cmp "$work/out/collection.csv" "$work/whole.csv"
say "passed: $shards shards merged into the one-process collection of $count puzzles"

# A filtered collection, every generate option after --: climbed medium minimal puzzles.
mkdir -m 0755 "$work/filtered"
"$project/cluster/slurm-generate.sh" --count 8 --first-seed 5 --shards $shards --cpus 1 \
    --out-dir "$work/filtered" --tool "$tool" --wait -- --difficulty medium --minimal
"$tool" generate --count 8 --first-seed 5 --difficulty medium --minimal --quiet --out "$work/filtered-whole.csv"
cmp "$work/filtered/collection.csv" "$work/filtered-whole.csv"
# Every record checked: the puzzles are what their fields say, and minimal.
"$tool" check --brief "$work/filtered/collection.csv" | tee "$work/filtered/check.txt"
grep -q "minimal 8/8" "$work/filtered/check.txt"
say "passed: a filtered collection (-- --difficulty medium --minimal) of 8 puzzles, as one process makes it"

#!/bin/bash
# Makes one collection on a Slurm cluster: a job array of K shards, each running
# `clue20-tool generate --shard I/K` on its CPUs, then a merge job that starts when every
# shard has succeeded and writes the collection, byte for byte what one machine would write.
#
#   cluster/slurm-generate.sh --count 1000 --first-seed 1 --shards 50 --cpus 16 \
#       --partition compute --out-dir /shared/collection -- --difficulty medium --minimal
#
# Everything after `--` is handed to every shard's `clue20-tool generate` as it is (any of its
# options: --difficulty, --min-rating, --max-rating, --minimal, --method, --kinds, ...). The
# merge checks each record against its stated difficulty and minimality. --distinct compares
# every stream with those before it, so it needs the whole run, and generate refuses it with
# --shard: each shard then fails at once and says so in its log.
# The output folder must be on a file system that every node sees, and so must the tool.
# A shard that is requeued resumes from the journal beside its part. Without Slurm, GNU
# parallel does the same over ssh (one shard a host, then the merge):
#
#   seq 0 49 | parallel --sshlogin host1,host2 \
#       clue20-tool generate --count 1000 --first-seed 1 --shard {}/50 --quiet --out /shared/part-{}.csv
#   clue20-tool merge --count 1000 collection.csv /shared/part-{0..49}.csv
set -euo pipefail

usage() {
    cat <<'TEXT'
Usage: slurm-generate.sh --count N --out-dir DIR [options]

  --count N          puzzles in the collection (required)
  --out-dir DIR      folder for the parts, logs and the collection, seen by every node (required)
  --first-seed S     seed of stream 0 (default: drawn afresh once, for every shard, and printed)
  --shards K         array tasks, one shard each (default 4)
  --cpus C           CPUs per task; each shard runs that many threads (default 2)
  --partition P      Slurm partition (default: the cluster's default)
  --format F         csv, jsonl or lines for the collection (default csv)
  --kinds LIST       layout kinds that count, e.g. 0,2 or half-turn (default all)
  --method M         climb (default) or search, as generate --method takes it
  --tool PATH        clue20-tool to run (default: the one on PATH)
  --wait             return only when the merge job has ended, with its status
  -- GENERATE-OPTIONS  every word after -- goes to each shard's clue20-tool generate,
                     e.g. -- --difficulty medium --minimal

Writes DIR/part-I.csv for shard I, DIR/collection.F at the end, and a log per job.
TEXT
}

count="" out_dir="" first_seed="" shards=4 cpus=2 partition="" format=csv kinds="" method=climb tool="" wait=0
generate_options=()
while [ $# -gt 0 ]; do
    case "$1" in
        --count) count="$2"; shift 2 ;;
        --out-dir) out_dir="$2"; shift 2 ;;
        --first-seed) first_seed="$2"; shift 2 ;;
        --shards) shards="$2"; shift 2 ;;
        --cpus) cpus="$2"; shift 2 ;;
        --partition) partition="$2"; shift 2 ;;
        --format) format="$2"; shift 2 ;;
        --kinds) kinds="$2"; shift 2 ;;
        --method) method="$2"; shift 2 ;;
        --tool) tool="$2"; shift 2 ;;
        --wait) wait=1; shift ;;
        -h|--help) usage; exit 0 ;;
        --) shift; generate_options=("$@"); break ;;
        *) echo "slurm-generate.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
    esac
done
[ -n "$count" ] && [ -n "$out_dir" ] || { usage >&2; exit 2; }
case "$shards" in ''|*[!0-9]*|0) echo "slurm-generate.sh: --shards needs a positive number" >&2; exit 2 ;; esac
case "$cpus" in ''|*[!0-9]*|0) echo "slurm-generate.sh: --cpus needs a positive number" >&2; exit 2 ;; esac
case "$format" in csv|jsonl|lines) ;; *) echo "slurm-generate.sh: --format takes csv, jsonl or lines" >&2; exit 2 ;; esac
case "$method" in search|climb) ;; *) echo "slurm-generate.sh: --method takes search or climb" >&2; exit 2 ;; esac

# One first seed for all the shards, so that they make one run: drawn here when not given.
if [ -z "$first_seed" ]; then
    drawn=$(( ($(od -An -N4 -tu4 /dev/urandom) ^ $(date +%s%N)) & 0xFFFFFFFF ))
    first_seed=$(( drawn >= 2147483648 ? drawn - 4294967296 : drawn ))
    echo "first seed $first_seed (drawn; --first-seed $first_seed makes this collection again)"
fi

tool=$(command -v "${tool:-clue20-tool}") || { echo "slurm-generate.sh: clue20-tool not found (use --tool)" >&2; exit 2; }
tool=$(realpath "$tool")
mkdir -p "$out_dir"
out_dir=$(realpath "$out_dir")

# Every word quoted for the shell that runs the job.
quote() { printf '%q ' "$@"; }

shard_args=(generate --count "$count" --first-seed "$first_seed" --threads "$cpus" --method "$method" --quiet)
[ -n "$kinds" ] && shard_args+=(--kinds "$kinds")
shard_args+=("${generate_options[@]}")
# The task id is expanded by the job's shell, not here.
shard_command="$(quote "$tool" "${shard_args[@]}") --shard \"\$SLURM_ARRAY_TASK_ID/$shards\" \
--out $(printf %q "$out_dir")/part-\"\$SLURM_ARRAY_TASK_ID\".csv"

parts=()
for ((i = 0; i < shards; i++)); do parts+=("$out_dir/part-$i.csv"); done
merge_command="$(quote "$tool" merge --count "$count" --format "$format" "$out_dir/collection.$format" "${parts[@]}")"

common=()
[ -n "$partition" ] && common+=(--partition "$partition")

array_job=$(sbatch --parsable "${common[@]}" --job-name clue20-shards --array "0-$((shards - 1))" \
    --cpus-per-task "$cpus" --ntasks 1 --output "$out_dir/shard-%a.log" --wrap "$shard_command")
array_job=${array_job%%;*}
echo "shards: job array $array_job ($shards tasks, $cpus CPUs each)"

merge_flags=()
[ "$wait" = 1 ] && merge_flags+=(--wait)
# A merge whose shards failed is cancelled rather than left waiting for ever.
if ! merge_job=$(sbatch --parsable "${common[@]}" "${merge_flags[@]}" --job-name clue20-merge \
    --dependency "afterok:$array_job" --kill-on-invalid-dep yes --ntasks 1 --cpus-per-task 1 \
    --output "$out_dir/merge.log" --wrap "$merge_command"); then
    echo "slurm-generate.sh: the merge job failed or was cancelled; see $out_dir/*.log" >&2
    exit 1
fi
merge_job=${merge_job%%;*}
if [ "$wait" = 1 ]; then
    echo "merge: job $merge_job wrote $out_dir/collection.$format"
else
    echo "merge: job $merge_job, writes $out_dir/collection.$format"
fi

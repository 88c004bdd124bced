#!/bin/bash
# Crashes and failing disks where they do harm: at each write, fsync, rename and unlink of a
# generate run's journal and output, of replay's result file, of a book and of a merged
# collection, strace kills the run
# (SIGKILL) or fails the call (EIO, ENOSPC). After each fault the old output is intact (or the
# new one complete), a failed write ends with status 2 and a line saying why, and the same command
# run again takes up every record the journal kept and writes the very bytes of an
# uninterrupted run. Then the same commands write into a tiny tmpfs that is full.
#
#   tests/faults/fault_injection_test.sh path/to/clue20-tool
#
# strace counts the calls it strikes per thread and per system call, so the Nth call is the
# Nth of one thread: the main thread's calls (the journal made, the output written, the
# journal removed) are struck with the main thread traced alone; the worker's appends to the
# journal with every thread traced and only the calls on the journal counted, since the main
# thread makes none of those while the worker runs. Each run strikes one call; a run that
# passes all of its calls ends the series.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 path/to/clue20-tool" >&2; exit 2; }
tool=$(realpath "$1")
command -v strace >/dev/null ||
    { echo "fault test: strace is missing (scripts/install-deps.sh test installs it)" >&2; exit 1; }

work=$(mktemp -d /tmp/clue20-faults.XXXXXX)
full=$work/full
finish() {
    local status=$?
    if mountpoint -q "$full" 2>/dev/null; then umount "$full"; fi
    rm -rf "$work"
    exit $status
}
trap finish EXIT
trap 'exit 130' INT TERM
# strace needs ptrace, which some containers forbid: that is said plainly, not skipped.
strace -qq -o /dev/null true 2> "$work/err" ||
    { echo "fault test: strace cannot trace here: $(head -n 1 "$work/err")" >&2; exit 1; }

say() { echo "fault test: $*"; }

# What was being done, shown with the failure.
doing=""
fail() {
    {
        echo "fault test: FAILED: $*"
        echo "  while: $doing"
        for f in trace err; do
            [ -s "$work/$f" ] && { echo "  $f:"; sed 's/^/    /' "$work/$f"; }
        done
        [ -d "$work/case" ] && { echo "  folder:"; ls -A "$work/case" | sed 's/^/    /'; }
    } >&2
    exit 1
}

# The system calls of each kind, under every name the C library may use for them ('?' skips
# a name this architecture lacks).
declare -A calls_of=(
    [write]=write,writev,pwrite64
    [fsync]=fsync,fdatasync
    [rename]=?rename,renameat,renameat2
    [unlink]=?unlink,unlinkat
)
all_calls=${calls_of[write]},${calls_of[fsync]},${calls_of[rename]},${calls_of[unlink]}
declare -A reason_of=([EIO]="Input/output error" [ENOSPC]="No space left on device")

old_content="an older file, which must survive"

# The calls of an strace -y log that touch the output's files (its name is in every one of
# them: NAME, NAME.journal, NAME.journal.lock, .NAME.clue20-tmp.XXXXXX), one a line as
# "CALL FILE... #K", the Kth such call on those files; the call struck is marked "hit ", and a
# struck call on another file (standard error) is the line "struck".
calls_in() {
    awk -v name="$2" '
        {
            line = $0
            sub(/^[0-9]+ +/, "", line)
            if (line ~ /resumed>/ || line !~ /^[a-z0-9_]+\(/) next
            struck = line ~ /\(INJECTED\)$/ || line ~ /= \?$/
            if (index(line, name) == 0) {
                if (struck) print "struck"
                next
            }
            call = substr(line, 1, index(line, "(") - 1)
            rest = substr(line, index(line, "(") + 1)
            gsub(/""/, "", rest)
            key = call
            while (match(rest, /<[^>]+>|"[^"]+"/)) {
                file = substr(rest, RSTART + 1, RLENGTH - 2)
                rest = substr(rest, RSTART + RLENGTH)
                if (file ~ /unfinished/) continue
                sub(/.*\//, "", file)
                sub(/clue20-tmp\.[A-Za-z0-9]+$/, "clue20-tmp.*", file)
                key = key " " file
            }
            seen[key]++
            print (struck ? "hit " : "") key " #" seen[key]
        }' "$1"
}

# --- one scenario: a command, its output, every call on it struck ---------------------------

command_args=()   # the command, as run under faults (quietly, where it can be)
rerun_args=()     # the same command run again, saying what it takes from its journal
out_name=""
out_given=""      # the output's name, when it is not the command's last argument
inputs=()         # files of $work/inputs the command reads, copied beside the output
tool_command=""   # generate, replay, book or merge
reference=""      # what an uninterrupted run writes
declare -A struck_keys

prepare() {  # state folder
    rm -rf "$work/case"
    cp -a "$1" "$work/case"
}

# The number of lines after the header of the journal beside the output.
journal_lines() {
    local journal="$work/case/$out_name.journal"
    if [ -f "$journal" ]; then echo $(($(wc -l < "$journal") - 1)); else echo 0; fi
}

# The output is the old one, the new one whole, or either of them.
check_output() {  # old|old-or-new|new
    local out="$work/case/$out_name"
    case $1 in
    old) cmp -s "$out" "$work/old" || fail "the old output was not kept" ;;
    new) cmp -s "$out" "$reference" || fail "the output is not what an uninterrupted run writes" ;;
    *) cmp -s "$out" "$work/old" || cmp -s "$out" "$reference" ||
        fail "the output is neither the old one nor the new one whole" ;;
    esac
}

# Nothing but the output and the inputs (only generate takes a lock: the others cannot tell
# a killed run's temporary file from one a live run is writing, and leave them be).
check_tidy() {
    local left input
    left=$(ls -A "$work/case" | grep -vx -e "$out_name" || true)
    for input in "${inputs[@]}"; do left=$(grep -vx -e "$input" <<< "$left" || true); done
    [ "$tool_command" = generate ] || left=$(grep -v '\.clue20-tmp\.' <<< "$left" || true)
    [ -z "$left" ] || fail "files left beside the output: $left"
}

# The same command again, untouched: it finishes the run from what the fault left. A fault
# after the journal went leaves the whole collection, which the run again keeps as it stands.
rerun() {
    local kept status whole=no
    kept=$(grep -c '^[0-9]' "$work/case/$out_name.journal" 2>/dev/null || true)
    [ -e "$work/case/$out_name.journal" ] || ! cmp -s "$work/case/$out_name" "$reference" || whole=yes
    set +e
    (cd "$work/case" && "$tool" "${rerun_args[@]}" > "$work/out" 2> "$work/err")
    status=$?
    set -e
    doing+="; run again"
    [ $status -eq 0 ] || fail "the run again ended with status $status"
    check_output new
    if [ "$tool_command" = generate ] && [ $whole = yes ]; then
        grep -q "holds every puzzle of this run already" "$work/err" ||
            fail "the run again did not keep the whole collection it found"
    elif [ "$tool_command" = generate ]; then
        grep -q "(${kept:-0} from the journal)" "$work/err" ||
            fail "the run again did not take up the ${kept:-0} puzzles of the journal"
    fi
    check_tidy
}

# Runs the command in $work/case under strace, striking the Nth call of KIND with ACTION
# (signal=KILL, error=EIO...): in the main thread alone, or when `follow` in every thread,
# counting only the calls on the journal.
# Sets status, hit (the call struck on the output's files, "struck" for another one, empty
# when the run passed all its calls) and appended (whole appends to the journal).
strike() {  # follow kind action n
    local calls=${calls_of[$2]}
    local flags=(-qq -y -s 0 -e signal=none -e trace="$calls" -e inject="$calls:$3:when=$4" -o "$work/trace")
    [ "$1" = follow ] && flags=(-f -P "$out_name.journal" -P "$work/case/$out_name.journal" "${flags[@]}")
    set +e
    { (cd "$work/case" && strace "${flags[@]}" "$tool" "${command_args[@]}" > "$work/out" 2> "$work/err"); } \
        2>/dev/null
    status=$?
    set -e
    local listed
    listed=$(calls_in "$work/trace" "$out_name")
    # The first call struck: with every thread traced, an error may strike two of them.
    hit=$(sed -n 's/^hit //p; /^struck$/p' <<< "$listed" | head -n 1)
    appended=$(grep -c "^write $out_name.journal #" <<< "$listed" || true)
}

# Strikes the 1st, 2nd... call of KIND until a run passes them all, checking each.
strike_each() {  # follow kind action
    local follow=$1 kind=$2 action=$3 n
    for ((n = 1; ; ++n)); do
        ((n <= 40)) || fail "more than 40 $kind calls"
        doing="$tool_command, $action at $kind call $n"
        [ "$follow" = follow ] && doing+=" on the journal, of any thread" || doing+=" of the main thread"
        prepare "$work/fresh"
        strike "$follow" "$kind" "$action" "$n"
        doing+=" (${hit:-none struck})"
        if [ -z "$hit" ]; then
            [ $status -eq 0 ] || fail "status $status with no call struck"
            check_output new
            check_tidy
            return
        fi
        if [ "$action" = signal=KILL ]; then
            [ $status -eq 137 ] || fail "the run was to be killed, yet ended with status $status"
            check_output old-or-new
            [ "$hit" = struck ] || struck_keys[$hit]=1
            # The kill comes before the call, so every append before it is whole.
            (($(journal_lines) >= appended)) ||
                fail "$appended appends made, $(journal_lines) lines in the journal"
        else
            local reason=${reason_of[${action#error=}]}
            if [ $status -eq 2 ]; then
                grep -q "^clue20-tool $tool_command: .*$reason" "$work/err" || fail "no line saying '$reason'"
                check_output old
            elif [ $status -eq 0 ]; then
                # A file that could not be removed, or a message that could not be shown:
                # the output is whole all the same.
                [[ $hit = struck || $hit = unlink* ]] || fail "status 0 after a failed $hit"
                check_output new
            else
                fail "status $status after a failed call"
            fi
            case $hit in
            *".$out_name.clue20-tmp."* | *" $out_name #"*)
                [ $status -eq 2 ] || fail "a failed write of the output ended with status $status" ;;
            esac
        fi
        rerun
    done
}

# Every call on the output's files that an unfaulted run makes, killed at least once.
check_every_call_killed() {  # discovery trace
    local key missed=()
    while read -r key; do
        [ -n "${struck_keys[$key]:-}" ] || missed+=("$key")
    done < <(calls_in "$1" "$out_name")
    [ ${#missed[@]} -eq 0 ] || fail "never killed at: ${missed[*]}"
}

scenario() {  # label, then the command without --quiet
    local label=$1 follow kind action
    shift
    rerun_args=("$@")
    tool_command=$1
    out_name=${out_given:-${rerun_args[-1]}}
    command_args=("$@")
    [ "$tool_command" = generate ] && command_args+=(--quiet)
    struck_keys=()
    local started=$SECONDS
    doing="$tool_command uninterrupted ($label)"

    # What an uninterrupted run writes, and every call it makes on the output's files.
    rm -rf "$work/fresh"
    mkdir "$work/fresh"
    cp "$work/old" "$work/fresh/$out_name"
    local input
    for input in "${inputs[@]}"; do cp "$work/inputs/$input" "$work/fresh/$input"; done
    prepare "$work/fresh"
    (cd "$work/case" && strace -f -qq -y -s 0 -e signal=none -e trace="$all_calls" -o "$work/every-call" \
        "$tool" "${command_args[@]}" > "$work/out" 2> "$work/err") || fail "the uninterrupted run failed"
    reference=$work/reference
    cp "$work/case/$out_name" "$reference"
    cmp -s "$reference" "$work/old" && fail "the uninterrupted run wrote nothing new"

    local threads=(main)
    [ "$tool_command" = generate ] && threads+=(follow)
    for follow in "${threads[@]}"; do
        for kind in write fsync rename unlink; do
            for action in signal=KILL error=EIO; do
                strike_each $follow $kind $action
            done
        done
        strike_each $follow write error=ENOSPC
    done
    check_every_call_killed "$work/every-call"
    say "$label: killed at each of $(calls_in "$work/every-call" "$out_name" | wc -l) calls on its files," \
        "and failed there, in $((SECONDS - started)) s"
}

# --- a full file system -----------------------------------------------------------------------

# Fills the tmpfs with zeros but for `spare` pages (of 4096 bytes).
fill() {  # spare
    rm -f "$full/filler"
    dd if=/dev/zero of="$full/filler" bs=4096 2>/dev/null || true
    truncate -s "-$((4096 * $1))" "$full/filler"
}

# Runs the tool in the tmpfs: sets status; its standard error goes to $work/err.
in_full() {
    set +e
    (cd "$full" && "$tool" "$@" > "$work/out" 2> "$work/err")
    status=$?
    set -e
}

# The files in the tmpfs, besides the filler, are these.
check_full_holds() {  # name...
    local left
    left=$(ls -A "$full" | grep -vx filler | tr '\n' ' ')
    [ "$left" = "$* " ] || fail "the folder holds $left"
}

full_file_system() {
    if [ "$(id -u)" -ne 0 ]; then
        say "SKIPPED the full file system: mounting a tmpfs needs root"
        return
    fi
    mkdir "$full"
    if ! mount -t tmpfs -o size=64k,mode=0755 clue20-faults "$full" 2> "$work/err"; then
        say "SKIPPED the full file system: this machine does not let a tmpfs be mounted" \
            "($(head -n 1 "$work/err"))"
        return
    fi
    local climb=(generate --method climb --kinds half-turn --threads 1 --first-seed 5)
    (cd "$work" && "$tool" "${climb[@]}" --count 3 --quiet --out three.csv &&
        "$tool" "${climb[@]}" --count 20 --quiet --out twenty.csv) || fail "the uninterrupted runs failed"

    # Not a byte free: the journal cannot be made, and nothing is searched.
    doing="generate on a full file system"
    cp "$work/old" "$full/c.csv"
    fill 0
    in_full "${climb[@]}" --count 3 --quiet --out c.csv
    [ $status -eq 2 ] || fail "status $status"
    grep -q "^clue20-tool generate: .*c.csv.journal.*No space left on device" "$work/err" ||
        fail "no line saying that the journal found no space"
    cmp -s "$full/c.csv" "$work/old" || fail "the old output was not kept"
    check_full_holds c.csv

    # The same for replay's result file.
    doing="replay on a full file system"
    rm "$full/filler"
    cp "$work/old" "$full/a.csv"
    fill 0
    in_full replay --seed 8315 --worker 1 --out a.csv
    [ $status -eq 2 ] || fail "status $status"
    grep -q "^clue20-tool replay: cannot write 'a.csv': No space left on device" "$work/err" ||
        fail "no line saying that a.csv found no space"
    cmp -s "$full/a.csv" "$work/old" || fail "the old result file was not kept"
    check_full_holds a.csv c.csv
    rm "$full/a.csv"

    # Room for the journal (one page) but not for the output: every puzzle is found and kept
    # in the journal, the old output stays, and with room again the same command writes it.
    doing="generate with room for its journal alone"
    fill 1
    in_full "${climb[@]}" --count 3 --quiet --out c.csv
    [ $status -eq 2 ] || fail "status $status"
    grep -q "^clue20-tool generate: cannot write 'c.csv': No space left on device; the puzzles found are kept" \
        "$work/err" || fail "no line saying that the output found no space and where the puzzles are"
    cmp -s "$full/c.csv" "$work/old" || fail "the old output was not kept"
    [ "$(grep -c '^[0-9]' "$full/c.csv.journal")" -eq 3 ] || fail "the journal does not hold the 3 puzzles"
    rm "$full/filler"
    in_full "${climb[@]}" --count 3 --out c.csv
    [ $status -eq 0 ] || fail "the run again ended with status $status"
    grep -q "(3 from the journal)" "$work/err" || fail "the run again did not take up the journal"
    cmp -s "$full/c.csv" "$work/three.csv" || fail "the output is not what an uninterrupted run writes"
    check_full_holds c.csv

    # One page for a journal that 20 puzzles outgrow: the append that reaches past it is cut
    # short and the run stops; with room again the same command drops the cut line, takes up
    # the rest and ends in the bytes of an uninterrupted run.
    doing="generate whose journal the disk cuts short"
    cp "$work/old" "$full/c.csv"
    fill 1
    in_full "${climb[@]}" --count 20 --quiet --out c.csv
    [ $status -eq 2 ] || fail "status $status"
    grep -q "^clue20-tool generate: cannot write the journal c.csv.journal: No space left on device" \
        "$work/err" ||
        fail "no line saying that the journal found no space"
    cmp -s "$full/c.csv" "$work/old" || fail "the old output was not kept"
    [ "$(tail -c 1 "$full/c.csv.journal" | od -An -c | tr -d ' ')" != '\n' ] || fail "no journal line was cut"
    local whole
    whole=$(($(wc -l < "$full/c.csv.journal") - 1))
    rm "$full/filler"
    in_full "${climb[@]}" --count 20 --out c.csv
    [ $status -eq 0 ] || fail "the run again ended with status $status"
    grep -q "$whole of 20 puzzles found before; 1 cut or damaged line dropped" "$work/err" ||
        fail "the run again did not take up the $whole whole puzzles of the journal"
    cmp -s "$full/c.csv" "$work/twenty.csv" || fail "the output is not what an uninterrupted run writes"
    check_full_holds c.csv
    say "full file system: status 2, the old output kept and nothing found lost, for generate and replay"
}

started=$SECONDS
echo "$old_content" > "$work/old"
scenario "generate, a climb of 3 puzzles" \
    generate --method climb --kinds half-turn --count 3 --first-seed 5 --threads 1 --out c.csv
scenario "generate, a search of 1 puzzle" generate --count 1 --first-seed 1668 --threads 1 --out c.csv
scenario "replay of a search" replay --seed 8315 --worker 1 --out a.csv
scenario "replay of a climb to its second puzzle" \
    replay --seed 6 --method climb/2/easy-beyond --at 3055 --out a.csv

# Book and merge read files of their own, beside the output.
mkdir "$work/inputs"
(cd "$work/inputs" && "$tool" generate --method climb --kinds half-turn --count 4 --first-seed 5 --threads 1 \
    --quiet --out part.csv && head -n 3 part.csv > first.csv && { head -n 1 part.csv; tail -n 2 part.csv; } \
    > second.csv) || fail "the parts could not be made"
inputs=(part.csv)
scenario "book, a web page of 4 puzzles" book part.csv --out b.html
inputs=(first.csv second.csv)
out_given=m.csv
scenario "merge of 2 parts" merge m.csv first.csv second.csv
out_given=""
inputs=()
full_file_system
say "passed in $((SECONDS - started)) s"

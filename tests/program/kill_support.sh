# Shared by the kill tests (kills.sh, session_kills.sh); sourced, not run. The database is read
# with the sqlcipher tool, and a run of the program is killed (SIGKILL) at a random moment.

# The passphrase the program uses (the environment's, else the shipped settings file's) and the
# tool to read the file with; the test fails at once without either.
db_tool_ready() {
    command -v sqlcipher >/dev/null || { echo "FAIL: the sqlcipher tool is missing (deps/debian-packages.txt)"; exit 1; }
    key=${PELTO_DB_PASSPHRASE:-$(sed -n 's/^db_passphrase *= *//p' "$here/../../res/settings.conf")}
    [[ ${#key} == 8 ]] || { echo "FAIL: no 8-character db_passphrase in res/settings.conf"; exit 1; }
}

# Rows of the tagged queries on $db after the key; an unreadable file prints the tool's error instead.
query() { printf "PRAGMA key = '%s';\n%s\n" "$key" "$1" | sqlcipher -batch -noheader "$db" 2>&1; }

# Put first in a query: integrity_of then reads its answer ("ok" for a whole file) from the output.
integrityCheck="SELECT 'I:begin'; PRAGMA integrity_check; SELECT 'I:end';"
integrity_of() { sed -n '/^I:begin$/,/^I:end$/p' <<<"$1" | sed '1d;$d'; }

# kill_run OUT COMMAND...: runs COMMAND (stdout to OUT, its log through $fifo) and kills it by
# turns of $run: at a random time within $killSpan seconds, right after a random one of its first
# $killLines log lines, or $maxDeep lines at most into its k-th save (k up to $maxSaves; a save
# starts at a log line holding $saveMark). Sets code and wasKilled.
kill_run() {
    local out=$1
    shift
    "$@" >"$out" 2>"$fifo" &
    local pid=$! n=0 at line saving=0 seen=0 saves deep
    sent=0
    case $((run % 3)) in
        0)
            cat "$fifo" >/dev/null &
            sleep "$(echo "scale=3; $killSpan * $RANDOM / 32767" | bc)"
            kill -KILL "$pid" 2>/dev/null && sent=1
            ;;
        1)
            at=$((RANDOM % killLines + 1))
            while IFS= read -r line; do
                ((++n < at)) && continue
                kill -KILL "$pid" 2>/dev/null && sent=1
                break
            done <"$fifo"
            ;;
        2)
            saves=$((RANDOM % maxSaves + 1)) deep=$((RANDOM % maxDeep))
            while IFS= read -r line; do
                if ((saving == 0)) && [[ $line == *"$saveMark"* ]]; then
                    ((++seen >= saves)) && saving=1
                fi
                ((saving && n++ >= deep)) || continue
                kill -KILL "$pid" 2>/dev/null && sent=1
                break
            done <"$fifo"
            ;;
    esac
    wait "$pid" 2>/dev/null
    code=$?
    wait 2>/dev/null
    # SIGKILL, or the closed log pipe if that came first: either way the run did not end itself.
    wasKilled=$((code == 137 || (sent && code > 128)))
}

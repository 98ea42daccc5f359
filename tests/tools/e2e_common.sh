# The common start of the end-to-end test scripts, sourced with the script's arguments
# (<vante_run> <case>): the tool's absolute path and the case, the folders, a scratch folder
# that becomes the working directory and is removed at exit, the failure count with fail, and
# finish, which ends the script with the case's result.
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
case_name=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
data=$here/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# finish: exit 1 with the count when a check failed, else report the case as passed.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$case_name: $failures failure(s)" >&2
        exit 1
    fi
    echo "$case_name: passed"
}

# The common start of the end-to-end test scripts, sourced with the script's arguments
# (<vante_run> <case>): the tool's absolute path and the case, the folders, a scratch folder
# that becomes the working directory and is removed at exit, and the failure count with fail.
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

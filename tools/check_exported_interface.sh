#!/usr/bin/env bash
# Checks that each library exports every signature its host links against: for each
# <dir>/<library name>.txt (one demangled signature a line, the tracked string type written
# MEM_STL_STRING, without ABI tags) the library of that name, given on the command line, must
# define every line in its dynamic symbol table. Prints the missing signatures and fails when
# there are any.
#   tools/check_exported_interface.sh DIR LIBRARY.so...
set -euo pipefail
dir=$1
shift
status=0
for library in "$@"; do
    name=$(basename "$library")
    name=${name%%.so*}
    name=${name#lib}
    list="$dir/$name.txt"
    [ -f "$list" ] || { echo "no list $list for $library" >&2; status=1; continue; }
    exported=$(nm -C -D --defined-only "$library" | sed -E \
        -e 's/^[0-9a-f]+ [A-Za-z] //' \
        -e 's/std::__cxx11::basic_string<char, std::char_traits<char>, MEM_STL_ALLOCATOR<char> >/MEM_STL_STRING/g' \
        -e 's/\[abi:cxx11\]//g' | LC_ALL=C sort -u)
    missing=$(LC_ALL=C comm -23 <(LC_ALL=C sort -u "$list") <(printf '%s\n' "$exported"))
    if [ -n "$missing" ]; then
        echo "$name does not export:"
        printf '  %s\n' "$missing"
        status=1
    fi
done
exit $status

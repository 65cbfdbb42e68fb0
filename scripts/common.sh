# Shared by scripts/run and scripts/test: configure and build one tree.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# One job per core, but no more than memory carries: a compile of a source batch takes up to
# about 2.5 GB, and a machine that runs out of memory (there is no swap) thrashes for hours
# instead of failing.
default_jobs() {
    local cores mem_kb by_memory
    cores="$(nproc)"
    mem_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null)"
    by_memory=$(( ${mem_kb:-0} / (2500 * 1024) ))
    [ "$by_memory" -lt 1 ] && by_memory=1
    [ "$by_memory" -lt "$cores" ] && cores="$by_memory"
    echo "$cores"
}
JOBS="${JOBS:-$(default_jobs)}"

# The compiler cache keys on paths relative to the checkout, so a fresh clone anywhere on
# the machine (CI's, a second work tree) reuses what an earlier build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

# configure_and_build <dir> <targets (space separated, empty for all)> [cmake args...]
configure_and_build() {
    local dir="$1" targets="$2"
    shift 2
    local generator=()
    if command -v ninja >/dev/null 2>&1 && [ ! -f "$ROOT/$dir/CMakeCache.txt" ]; then
        generator=(-G Ninja)
    fi
    cmake -S "$ROOT" -B "$ROOT/$dir" "${generator[@]}" "$@" >/dev/null
    if [ -n "$targets" ]; then
        # shellcheck disable=SC2086
        cmake --build "$ROOT/$dir" --parallel "$JOBS" --target $targets
    else
        cmake --build "$ROOT/$dir" --parallel "$JOBS"
    fi
}

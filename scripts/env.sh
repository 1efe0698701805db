# Sourced by the scripts: the environment every build and test run shares.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export KQ_HEADLESS="${KQ_HEADLESS:-1}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The GL driver's lasting allocations are recognised by its libraries, which the platform keeps
# loaded (gfxKeepDriverLoaded). Slow unwinding on every allocation is not an option: it deadlocks
# in the unwinder as soon as the driver's shader compiler registers code.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
KQ_JOBS="${KQ_JOBS:-$(nproc)}"
export KQ_JOBS

# Sourced by the scripts: the environment every build and test run shares.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
# Every run compiles its shaders afresh: a shader cache left by an earlier run could let the driver
# take another path than on a new machine, and a test's result must not depend on what ran before.
export MESA_SHADER_CACHE_DISABLE=true
export KQ_HEADLESS="${KQ_HEADLESS:-1}"
# intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 can take a dynamic TLS block of the GL
# driver for an old glibc's layout (by where malloc happened to place it) and its leak check then
# crashes at exit ("Tracer caught signal 11"), in whichever test the memory layout picks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The GL driver's lasting allocations are recognised by its libraries, which the platform keeps
# loaded (gfxKeepDriverLoaded). Slow unwinding on every allocation is not an option: it deadlocks
# in the unwinder as soon as the driver's shader compiler registers code.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
KQ_JOBS="${KQ_JOBS:-$(nproc)}"
export KQ_JOBS

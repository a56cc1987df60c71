// sanitizers.cpp -- the settings every in-process test runs its sanitizers
// with, compiled into each test program and each fuzz target's replay
// (tests/CMakeLists.txt's sanitizer_settings): the leaks of the windowing
// libraries suppressed (lsan.supp), undefined behaviour stopping the test
// with the stack that led to it. The runtimes call these at start-up; in a
// build without sanitizers nothing does.
extern "C" const char *__lsan_default_options() { return "suppressions=" PAGODA_LSAN_SUPP ":print_suppressions=0"; }
extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

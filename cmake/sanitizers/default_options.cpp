// Linked into every program of a -DCONVEYOR_SANITIZE=ON build: the sanitizers read their defaults
// here before the environment's LSAN_OPTIONS and UBSAN_OPTIONS, so the suppressions of system
// libraries' reports apply to the tests, to the game started by the end-to-end tests and to a run
// by hand alike.
extern "C" const char* __lsan_default_options() { return "suppressions=" CONVEYOR_SANITIZER_DIR "/lsan.supp"; }
extern "C" const char* __ubsan_default_options() { return "suppressions=" CONVEYOR_SANITIZER_DIR "/ubsan.supp"; }

// Linked into the programs that load Mesa (llvmpipe), EGL or Qt: those libraries keep
// allocations alive until exit, which LeakSanitizer would report as leaks of ours. Every
// other AddressSanitizer check stays on; ASAN_OPTIONS still overrides this default.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

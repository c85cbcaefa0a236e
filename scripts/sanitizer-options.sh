# Sourced by test.sh and fuzz.sh: the sanitizers' options for tests and fuzz
# targets (test.sh says why each is set).
mirt_asan_options=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
mirt_ubsan_options=print_stacktrace=1:halt_on_error=1

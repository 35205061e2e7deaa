// The libFuzzer entry of the printing fuzz target.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/print/print_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return printfuzz::PrintFuzzOne(data, size); }

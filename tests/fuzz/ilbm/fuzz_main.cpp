// The libFuzzer entry of the picture-file fuzzer.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/ilbm/ilbm_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalido::files_test::IlbmFuzzOne(data, size);
    return 0;
}

// The libFuzzer entry of the converter's fuzzer.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/kalconv/kalconv_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalconv::KalconvFuzzOne(data, size);
    return 0;
}

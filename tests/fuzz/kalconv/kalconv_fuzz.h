// One input of the converter's fuzzer, taken the way kalconv takes a file:
// a PNG is read (whole, and cropped to a screen), fitted to a display mode
// and written with the program's writer, and must read back with the
// pixels and mask it was given; anything else is read as a picture file
// and written as a PNG, which must read back as the picture. Crashes, hangs
// and a conversion that changes the picture are the faults it looks for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kalconv {

void KalconvFuzzOne(const uint8_t* data, size_t size);

}  // namespace kalconv

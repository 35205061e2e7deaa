// One input of the picture-file fuzzer: the bytes become a file on drive C:
// and go to the picture reader (into the hidden picture and into the
// screen) and the brush reader in each display depth;
// a brush that was read is written and read again and must come back the
// same. Crashes, hangs and a brush that changes are the faults it looks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kalido::files_test {

void IlbmFuzzOne(const uint8_t* data, size_t size);

// Writes files made by kalido's own writer, one of each kind the reader
// meets, into `dir`: the seeds the fuzzer starts from. False on a failure.
bool WriteIlbmSeeds(const std::string& dir);

}  // namespace kalido::files_test

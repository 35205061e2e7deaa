// Pictures and brushes by file name: opening and creating the files,
// reading and writing them as ILBM, and telling the user what went wrong.
// A failed load leaves the picture or brush as it was; a failed save leaves
// the file that had the name before.
#pragma once

#include <cstdint>

#include "graphics/bitmap.h"
#include "objects/bmob.h"

namespace kalido {

// Loads the picture `name` into bm, keeping bm's size and layout. 1 loaded, 0 not.
int16_t getbm(const char* name, Bitmap* bm);
// The same from a file already open.
int16_t getbmfi(int16_t file, Bitmap* bm);
// Saves bm (realigned to phase 0 first) as the picture `name`. 1 saved, 0 not.
int16_t savebm(const char* name, Bitmap* bm);
// Writes bm into a file already open, showing why if it fails. 1/0.
int16_t wrpcbm(int16_t file, const Bitmap* bm);
// Loads the brush `name`, with its mask, into brush. 1 loaded, 0 not.
int16_t GetBMOB(const char* name, BMOB* brush);
// Saves brush, with its mask if it has one, as `name`. 1 saved, 0 not.
int16_t SaveBMOB(const char* name, BMOB* brush);

}  // namespace kalido

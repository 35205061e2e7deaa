// The short messages the file operations show on the message line.
#pragma once

namespace kalido {

extern const char OpenFail[];    // " Couldn't open file"
extern const char WriteError[];  // " Couldn't save file"
extern const char ReadError[];   // " Couldn't read file"
extern const char WrongType[];   // " Tried to read wrong type bitmap"
extern const char WrongPix[];    // " Wrong pixel size"

}  // namespace kalido

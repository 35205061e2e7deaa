/*
 * Defines the fixed texts of the file errors, each beginning with a space.
 */
#include "shell/msg.h"

namespace kalido {

const char OpenFail[] = " Couldn't open file";
const char WriteError[] = " Couldn't save file";
const char ReadError[] = " Couldn't read file";
const char WrongType[] = " Tried to read wrong type bitmap";
const char WrongPix[] = " Wrong pixel size";

}  // namespace kalido

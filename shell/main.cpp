#include "shell/main.h"

namespace kalido {

// TODO: the start-up sequence; this skeleton only proves the build.
int main(int, char**) { return 1; }

}  // namespace kalido

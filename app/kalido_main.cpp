// The kalido executable: the program on the emulated PC.
#include "host/run.h"
#include "shell/main.h"

int main(int argc, char** argv) { return host::RunHosted(argc, argv, kalido::main); }

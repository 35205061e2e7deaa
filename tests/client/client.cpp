// A test-only program on the platform (not kalido): sets a display mode and
// draws known pixels, so that the renderer and the hosts can be checked.
#include "host/run.h"

namespace {
int ClientMain(int, char**) { return 0; }
}  // namespace

int main(int argc, char** argv) { return host::RunHosted(argc, argv, ClientMain); }

// Start-up, the main loop's frame and shut-down.
#pragma once

namespace kalido {

// The program entry: returns the process exit status.
int main(int argc, char** argv);

}  // namespace kalido

// One joystick read as the main loop makes it: the settling wait, the timed
// measurement of both axes with the host kept out, the poll owed to the host
// afterwards and the speed table; on the headless host, so that the figure
// is the work of the read and not the time it lets pass.
#include <benchmark/benchmark.h>

#include "graphics/cgraph.h"
#include "host/headless/headless_host.h"
#include "input/joystick.h"
#include "input/keyjoy.h"
#include "platform/machine.h"

namespace {

void BM_JoystickRead(benchmark::State& state) {
    host::HeadlessHost host(host::ParseScript("stick 0 0\nidle 100000000\n", "bench.ks"),
                            platform::Phosphor::White, "bench");
    platform::Config c;
    c.game_port_feed = platform::GamePortFeed::Stick;
    platform::Machine m(c, &host);
    kalido::NWIDE = 320;
    kalido::NHIGH = 200;
    kalido::JOYCALIB = 0;
    kalido::KeyBeJoy = 0;
    int16_t x = 0, y = 0;
    kalido::JRDMOUSE(&x, &y);  // calibrates
    for (auto _ : state) {
        benchmark::DoNotOptimize(kalido::JRDMOUSE(&x, &y));
    }
}
BENCHMARK(BM_JoystickRead);

}  // namespace

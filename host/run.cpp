// TEMPORARY skeleton; the host front-ends replace it.
#include "host/run.h"

#include "platform/machine.h"

namespace host {

int RunHosted(int argc, char** argv, ProgramEntry entry) {
    platform::Config config;
    platform::Machine machine(config, nullptr);
    try {
        return entry(argc, argv);
    } catch (const platform::RunEnd& end) {
        return end.status;
    }
}

}  // namespace host

#include "platform/ui/exitstep.h"

#include <atomic>
#include <cstdlib>
#include <utility>

namespace {

// An exit handler gets no context, and one registered with std::atexit cannot be taken back: it
// reaches the live object through this pointer, which is empty while none is armed.
std::atomic<ExitStep*> Armed{nullptr};

}  // namespace

ExitStep::ExitStep(std::function<void()> step) : step_(std::move(step)), thread_(std::this_thread::get_id())
{
    static const bool registered = std::atexit(RunArmed) == 0;
    if (registered) Armed.store(this);
}

ExitStep::~ExitStep() { Armed.store(nullptr); }

void ExitStep::RunArmed()
{
    ExitStep* armed = Armed.load();
    // Another thread's exit() must not reach into the objects of the one that armed the step.
    if (!armed || armed->thread_ != std::this_thread::get_id()) return;
    Armed.store(nullptr);
    armed->step_();
}

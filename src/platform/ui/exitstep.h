#pragma once

#include <functional>
#include <thread>

// While one of these lives, an exit() on the thread that made it runs `step` first. The toolkit
// ends the program that way when the connection to the X server breaks, without closing any
// window, so the closing step's save would be lost with it. Destroying the object disarms the
// step, so a normal return from main() runs nothing more. One object at a time.
class ExitStep {
public:
    explicit ExitStep(std::function<void()> step);
    ~ExitStep();
    ExitStep(const ExitStep&) = delete;
    ExitStep& operator=(const ExitStep&) = delete;

private:
    static void RunArmed();

    std::function<void()> step_;
    std::thread::id thread_;
};

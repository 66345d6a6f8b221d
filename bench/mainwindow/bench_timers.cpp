// The period that the window timers keep: each animation interval runs for a second and the mean
// and worst gaps between ticks are printed beside the nominal interval.

#include "platform/ui/formtimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("interval   ticks   mean gap   worst gap\n");
    for (const int interval : {15, 20, 25, 35, 50, 60, 140}) {
        FormTimer timer(interval);
        QElapsedTimer clock;
        std::vector<double> gaps;
        qint64 last = 0;
        QObject::connect(&timer, &FormTimer::Timer, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (last != 0) gaps.push_back(static_cast<double>(now - last) / 1e6);
            last = now;
        });
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        clock.start();
        timer.SetEnabled(true);
        loop.exec();
        timer.SetEnabled(false);
        double sum = 0;
        for (const double gap : gaps) sum += gap;
        const double worst = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
        std::printf("%5d ms   %5zu   %6.2f ms  %6.2f ms\n", interval, gaps.size() + 1,
                    gaps.empty() ? 0 : sum / static_cast<double>(gaps.size()), worst);
    }
    return 0;
}

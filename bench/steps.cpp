// SPDX-FileCopyrightText: 2026 The Ruvelka developers
// SPDX-License-Identifier: MIT

// Drives roll steps as fast as the event loop allows, in the die's window or the plain one.
//   bench_steps ruvelka|plain N          N steps (for callgrind: only the step is counted)
//   bench_steps ruvelka|plain N --heap   also the heap in use after 100 and after N steps
//   bench_steps ruvelka|plain 100 --ticks  the intervals of 100 real 200 ms ticks, in us

#include "form1.h"
#include "plainwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    const bool plain = std::strcmp(argv[1], "plain") == 0;
    const long steps = std::atol(argv[2]);
    const bool heap = argc > 3 && std::strcmp(argv[3], "--heap") == 0;
    const bool ticks = argc > 3 && std::strcmp(argv[3], "--ticks") == 0;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    std::unique_ptr<QWidget> window;
    QTimer *timer = nullptr;
    QPushButton *start = nullptr;
    if (plain) {
        auto *w = new PlainWindow;
        window.reset(w);
        timer = w->timer;
        start = w->start;
    } else {
        window = std::make_unique<Form1>();
        timer = window->findChild<QTimer *>(QStringLiteral("Timer1"));
        start = window->findChild<QPushButton *>(QStringLiteral("Command1"));
    }
    window->show();
    if (!ticks)
        timer->setInterval(0); // steps back to back

    long count = 0;
    size_t heapAfter100 = 0;
    std::vector<std::chrono::steady_clock::time_point> times;
    times.reserve(steps + 1);
    QObject::connect(timer, &QTimer::timeout, &app, [&] {
        ++count;
        if (ticks)
            times.push_back(std::chrono::steady_clock::now());
        if (heap && count == 100)
            heapAfter100 = mallinfo2().uordblks;
        if (count >= steps + (ticks ? 1 : 0)) {
            timer->stop();
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(ticks ? 500 : 0, start, &QPushButton::click);
    QApplication::exec();

    if (heap)
        std::printf("heap %zu %zu\n", heapAfter100, mallinfo2().uordblks);
    if (ticks)
        for (size_t i = 1; i < times.size(); ++i)
            std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(times[i] - times[i - 1])
                        .count()));
    return 0;
}

#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

// Progress and cancel flag of a run on a worker: the worker counts its steps
// and checks the flag; the window reads the counts and sets the flag.
struct RunProgress
{
    std::atomic<qint64> current{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelled{false};
    // Runs on the worker after every step, with the steps done; tests use it
    // to act at a given step.
    std::function<void(qint64 current)> afterStep;

    void step()
    {
        const qint64 done = ++current;
        if (afterStep)
            afterStep(done);
    }
};

#pragma once

#include <functional>

// Hand-off of work to the main (GUI) thread. Workers use these for every
// user-interface step and every database write. The main thread itself never
// waits for a worker.
bool isMainThread();

// Queues fn on the main thread and returns at once.
void runOnMain(std::function<void()> fn);

// Runs fn on the main thread and returns when it has run. Called on the main
// thread it runs fn directly.
void runOnMainAndWait(std::function<void()> fn);

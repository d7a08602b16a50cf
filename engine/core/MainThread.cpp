#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
    std::thread::id owner = std::this_thread::get_id();
};
Queue& TheQueue() {
    static Queue queue;
    return queue;
}
}  // namespace

void MainThread::Post(std::function<void()> work) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(work));
}

int MainThread::Drain() {
    Queue& q = TheQueue();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        if (q.work.empty()) return 0;
        batch.swap(q.work);
    }
    // Work posted while this batch runs waits for the next frame.
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& error) {
            Log::Error(std::string("main thread: posted work failed: ") + error.what());
        }
    }
    return static_cast<int>(batch.size());
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == TheQueue().owner; }

void MainThread::BindToCurrentThread() { TheQueue().owner = std::this_thread::get_id(); }

void MainThread::Clear() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.work.clear();
}

}  // namespace Engine

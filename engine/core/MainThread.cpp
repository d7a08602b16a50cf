#include "engine/core/MainThread.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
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

// The mutex is held while the pumps run, so a removal waits for a pump running on the main thread.
struct Pumps {
    std::mutex mutex;
    std::vector<std::pair<int, std::function<void()>>> pumps;
    int lastId = 0;
};
Pumps& ThePumps() {
    // Never destroyed: pumps of objects with static lifetime are removed at exit, after this would be gone.
    static auto* pumps = new Pumps;
    return *pumps;
}

void RunPumps() {
    Pumps& p = ThePumps();
    std::lock_guard lock(p.mutex);
    for (auto& entry : p.pumps) {
        try {
            entry.second();
        } catch (const std::exception& error) {
            Log::Error(std::string("main thread: a pump failed: ") + error.what());
        }
    }
}
}  // namespace

void MainThread::Post(std::function<void()> work) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(work));
}

int MainThread::Drain() {
    RunPumps();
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

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == TheQueue().owner;
}

void MainThread::BindToCurrentThread() {
    TheQueue().owner = std::this_thread::get_id();
}

int MainThread::AddPump(std::function<void()> pump) {
    Pumps& p = ThePumps();
    std::lock_guard lock(p.mutex);
    p.pumps.emplace_back(++p.lastId, std::move(pump));
    return p.lastId;
}

void MainThread::RemovePump(int id) {
    Pumps& p = ThePumps();
    std::lock_guard lock(p.mutex);
    std::erase_if(p.pumps, [id](const auto& entry) { return entry.first == id; });
}

void MainThread::Clear() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.work.clear();
}

}  // namespace Engine

#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/current_thread.h"

namespace velmo::platform {

// The body of a thread that the runtime starts. run() is called once, on the
// new thread; it consumes the object, and must not let a panic escape (a
// panic that does is a fatal error of the runtime). When the thread cannot
// be created the object is destroyed without run() having been called.
class ThreadMain {
public:
    virtual ~ThreadMain() = default;
    virtual void run() = 0;
};

// Hooks that the runtime runs first on each new thread. None are registered
// in this program; the list exists so that a thread's body can run them.
using ThreadStartHooks = std::vector<std::function<void()>>;
ThreadStartHooks collect_thread_start_hooks();

struct ThreadSpec {
    ThreadRecord record;     // identity and full name of the new thread
    std::size_t stack_size;  // bytes reserved for its stack
};

// A started thread that has not been waited for yet. Dropping it without
// join() detaches the thread.
class JoinHandle {
public:
    JoinHandle(pthread_t native, ThreadRecord record);
    JoinHandle(JoinHandle&& other) noexcept;
    JoinHandle& operator=(JoinHandle&& other) noexcept;
    JoinHandle(const JoinHandle&) = delete;
    JoinHandle& operator=(const JoinHandle&) = delete;
    ~JoinHandle();

    // Waits, without a time limit, for the thread to end. The handle is
    // closed either way; a failure to wait is returned.
    std::error_code join();

    const ThreadRecord& thread() const { return record_; }

private:
    std::optional<pthread_t> native_;
    ThreadRecord record_;
};

// Either a started thread or the system's reason for refusing it.
struct SpawnResult {
    std::optional<JoinHandle> handle;
    std::error_code error;
};

// Starts a thread with a stack of `spec.stack_size` bytes (reserved; memory is
// committed as it is used). The new thread takes `spec.record` as its own,
// gets the record's name as its kernel name (truncated), is prepared for the
// stack-overflow report, then runs `main`. On failure `main` is released
// unrun, here, and the error returned.
SpawnResult spawn_thread(ThreadSpec spec, std::unique_ptr<ThreadMain> main);

}  // namespace velmo::platform

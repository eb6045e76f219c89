/*
 * Starts POSIX threads. spawn_thread sets the requested stack size on a pthread attribute object,
 * packs the thread's record and body into a heap StartRecord, and passes it to pthread_create. On
 * the new thread, thread_start takes that record over, installs it as the current thread and names
 * the kernel thread before the body runs. JoinHandle holds the pthread_t until join(); if it is
 * destroyed or reassigned first, the thread is detached.
 */
#include "platform/thread.h"

#include <utility>

#include "platform/kernel_thread_name.h"
#include "platform/os_error.h"
#include "platform/stack_overflow.h"

namespace velmo::platform {
namespace {

// What the new thread receives: its record and its body.
struct StartRecord {
    ThreadRecord record;
    std::unique_ptr<ThreadMain> main;
};

// An exception escaping run() reaches std::terminate here without unwinding.
void run_thread_main(std::unique_ptr<ThreadMain> main) noexcept { main->run(); }

void* thread_start(void* raw_start) {
    // Adopts the record that spawn_thread released, so it is freed on every path out of this
    // function.
    std::unique_ptr<StartRecord> start(static_cast<StartRecord*>(raw_start));
    set_current_thread(std::move(start->record));
    set_kernel_thread_name(current_thread_name());
    const StackOverflowReport overflow_report;
    std::unique_ptr<ThreadMain> main = std::move(start->main);
    // Frees the record before the body runs, so its memory is not held for the thread's whole
    // life.
    start.reset();
    run_thread_main(std::move(main));
    return nullptr;
}

class ThreadAttributes {
public:
    ThreadAttributes() { pthread_attr_init(&attributes_); }
    ~ThreadAttributes() { pthread_attr_destroy(&attributes_); }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;
    pthread_attr_t* get() { return &attributes_; }

private:
    pthread_attr_t attributes_{};
};

}  // namespace

ThreadStartHooks collect_thread_start_hooks() { return {}; }

JoinHandle::JoinHandle(pthread_t native, ThreadRecord record)
    : native_(native), record_(std::move(record)) {}

// Emptying the source keeps its destructor from detaching the thread that this handle now owns.
JoinHandle::JoinHandle(JoinHandle&& other) noexcept
    : native_(std::exchange(other.native_, std::nullopt)), record_(std::move(other.record_)) {}

JoinHandle& JoinHandle::operator=(JoinHandle&& other) noexcept {
    if (this != &other) {
        if (native_) pthread_detach(*native_);
        native_ = std::exchange(other.native_, std::nullopt);
        record_ = std::move(other.record_);
    }
    return *this;
}

JoinHandle::~JoinHandle() {
    if (native_) pthread_detach(*native_);
}

std::error_code JoinHandle::join() {
    if (!native_) return os_error(EINVAL);
    // The handle is cleared before waiting, so it is closed whatever pthread_join returns; on
    // failure the thread is detached instead of being left unjoined.
    const pthread_t native = *std::exchange(native_, std::nullopt);
    const int result = pthread_join(native, nullptr);
    if (result != 0) {
        pthread_detach(native);
        return os_error(result);
    }
    return {};
}

SpawnResult spawn_thread(ThreadSpec spec, std::unique_ptr<ThreadMain> main) {
    ThreadAttributes attributes;
    if (const int result = pthread_attr_setstacksize(attributes.get(), spec.stack_size); result != 0) {
        return SpawnResult{std::nullopt, os_error(result)};
    }
    // A copy is needed because spec.record is moved into the start record on the next line.
    ThreadRecord handle_record = spec.record;
    auto start = std::make_unique<StartRecord>(StartRecord{std::move(spec.record), std::move(main)});
    pthread_t native{};
    if (const int result = pthread_create(&native, attributes.get(), &thread_start, start.get());
        result != 0) {
        return SpawnResult{std::nullopt, os_error(result)};  // `start` releases the body unrun
    }
    (void)start.release();  // the new thread owns it now
    return SpawnResult{JoinHandle(native, std::move(handle_record)), {}};
}

}  // namespace velmo::platform

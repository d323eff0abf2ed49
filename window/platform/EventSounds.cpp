// Event sounds and sound files through libcanberra. Opening a canberra context and starting a sound
// both wait for the sound server, so they run on one worker thread that owns the process's only
// context; the GUI thread just queues a request. The display's bell, the fallback, rings on the GUI
// thread.

#include "window/platform/Sounds.h"

#include <canberra.h>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

namespace platform {
namespace {

constexpr const char* kWarningEvent = "dialog-warning";
constexpr const char* kBellEvent = "bell";
// File sounds share one id, so that a new one can stop the one before.
constexpr std::uint32_t kFileSoundId = 1;
// Requests beyond this wait while the server is stuck are dropped, not piled up.
constexpr std::size_t kMostWaiting = 8;
// At exit, how long a worker stuck in the sound server may hold up the program before it is left.
constexpr std::chrono::milliseconds kShutdownWait{1000};

struct Request {
    std::string eventId;  // a desktop event sound, or
    std::string fileName; // a sound file in the file system's encoding
};

// What the worker and the rest of the program share. Held by both, so that it outlives a worker
// that had to be left behind at exit.
struct Mailbox {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Request> waiting;
    bool stopping = false;
    bool finished = false;
};

void RingDisplayBell() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::beep();
    }
}

// Called on the worker: the bell belongs to the GUI thread. The lock keeps the application alive
// for the call, since shutdown takes it before the application goes.
void RingDisplayBellLater(Mailbox& mailbox) {
    const std::lock_guard lock(mailbox.mutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (!mailbox.stopping && app != nullptr) {
        QMetaObject::invokeMethod(app, &RingDisplayBell, Qt::QueuedConnection);
    }
}

// A sound the user has switched off stays off; any other failure rings the display's bell.
bool WantsBell(int result) {
    return result != CA_SUCCESS && result != CA_ERROR_DISABLED;
}

// The process's one canberra context, used on the worker thread only. It is created at the first
// sound; canberra connects it then, and again at the next sound after a failed connection.
class Canberra {
public:
    Canberra() = default;
    ~Canberra() {
        if (context_ != nullptr) {
            ca_context_destroy(context_);
        }
    }
    Canberra(const Canberra&) = delete;
    Canberra& operator=(const Canberra&) = delete;

    // The result of canberra, CA_SUCCESS when the sound has started.
    int Play(const Request& request) {
        if (!Created()) {
            return CA_ERROR_NOTAVAILABLE;
        }
        if (request.fileName.empty()) {
            return PlayEvent(request.eventId.c_str());
        }
        const int result = PlayFile(request.fileName.c_str());
        return WantsBell(result) ? PlayEvent(kBellEvent) : result; // the default sound for a bad file
    }

private:
    bool Created() {
        if (!createTried_) {
            createTried_ = true;
            if (ca_context_create(&context_) != CA_SUCCESS) {
                context_ = nullptr;
            } else {
                ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Orvantel",
                                        CA_PROP_APPLICATION_ID, "orvantel", nullptr);
            }
        }
        return context_ != nullptr;
    }

    int PlayEvent(const char* eventId) {
        return ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventId, nullptr);
    }

    int PlayFile(const char* fileName) {
        if (fileSoundStarted_) {
            ca_context_cancel(context_, kFileSoundId); // before any file sound, canberra objects to it
        }
        const int result = ca_context_play(context_, kFileSoundId, CA_PROP_MEDIA_FILENAME, fileName, nullptr);
        fileSoundStarted_ = fileSoundStarted_ || result == CA_SUCCESS;
        return result;
    }

    ca_context* context_ = nullptr;
    bool createTried_ = false;
    bool fileSoundStarted_ = false;
};

void Serve(const std::shared_ptr<Mailbox>& mailbox) {
    {
        Canberra canberra;
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mailbox->mutex);
                mailbox->changed.wait(lock, [&] { return mailbox->stopping || !mailbox->waiting.empty(); });
                if (mailbox->stopping) {
                    break;
                }
                request = std::move(mailbox->waiting.front());
                mailbox->waiting.pop_front();
            }
            if (WantsBell(canberra.Play(request))) {
                RingDisplayBellLater(*mailbox);
            }
        }
    }
    const std::lock_guard lock(mailbox->mutex);
    mailbox->finished = true;
    mailbox->changed.notify_all();
}

void StopSoundWorker();

// The process's one sound worker, started with the first request.
class SoundWorker {
public:
    static SoundWorker& Instance() {
        static SoundWorker worker;
        return worker;
    }

    void Submit(Request request) {
        const std::lock_guard lock(mailbox_->mutex);
        if (mailbox_->stopping || mailbox_->waiting.size() >= kMostWaiting) {
            return;
        }
        if (!thread_.joinable()) {
            thread_ = std::thread(&Serve, mailbox_);
        }
        mailbox_->waiting.push_back(std::move(request));
        mailbox_->changed.notify_all();
    }

    // Ends the worker, waiting a bounded time; a worker stuck in the sound server is left to the
    // end of the process with the state it shares.
    void Stop() {
        std::unique_lock lock(mailbox_->mutex);
        mailbox_->stopping = true;
        mailbox_->changed.notify_all();
        if (!thread_.joinable()) {
            return;
        }
        const bool finished =
            mailbox_->changed.wait_for(lock, kShutdownWait, [&] { return mailbox_->finished; });
        lock.unlock();
        if (finished) {
            thread_.join();
        } else {
            thread_.detach();
        }
    }

    ~SoundWorker() { Stop(); }
    SoundWorker(const SoundWorker&) = delete;
    SoundWorker& operator=(const SoundWorker&) = delete;

private:
    SoundWorker() {
        // The worker posts to the application, so it ends while the application still exists.
        if (QCoreApplication::instance() != nullptr) {
            qAddPostRoutine(&StopSoundWorker);
        }
    }

    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    std::thread thread_;
};

void StopSoundWorker() {
    SoundWorker::Instance().Stop();
}

} // namespace

void MessageBeep(EventSound sound) {
    SoundWorker::Instance().Submit({sound == EventSound::Warning ? kWarningEvent : kBellEvent, {}});
}

void PlaySoundFileAsync(const QString& path) {
    if (path.isEmpty()) {
        SoundWorker::Instance().Submit({kBellEvent, {}});
        return;
    }
    SoundWorker::Instance().Submit({{}, QFile::encodeName(path).toStdString()});
}

} // namespace platform

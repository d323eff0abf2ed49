// Beep: a generated tone through PulseAudio's asynchronous API, driven by a main loop on the calling
// thread that never waits past the deadline. The steady clock, not the audio, ends the call.

#include "window/platform/Sounds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <pulse/pulseaudio.h>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr std::uint32_t kSampleRate = 48000;
constexpr double kAmplitude = 0.3 * std::numeric_limits<std::int16_t>::max();
constexpr int kLowestFrequency = 37;
constexpr int kHighestFrequency = 32767;
// Short ramps at both ends: a sine cut off mid-wave clicks.
constexpr milliseconds kFade{5};
// The tone ends this much before the deadline, so that the server has played it all by then.
constexpr milliseconds kOutputLatency{50};
constexpr microseconds kTargetBuffer{30000};

// The samples of one tone, handed out in pieces as the server asks for them.
class Tone {
public:
    Tone(int frequencyHz, Clock::duration length)
        : step_(2.0 * std::numbers::pi * frequencyHz / kSampleRate)
        , total_(SamplesIn(length))
        , fade_(std::min(SamplesIn(kFade), total_ / 2)) {}

    bool Finished() const { return next_ >= total_; }

    std::vector<std::int16_t> Take(std::size_t count) {
        std::vector<std::int16_t> samples(std::min(count, total_ - next_));
        for (auto& sample : samples) {
            sample = static_cast<std::int16_t>(
                std::lround(kAmplitude * Envelope(next_) * std::sin(step_ * static_cast<double>(next_))));
            ++next_;
        }
        return samples;
    }

private:
    static std::size_t SamplesIn(Clock::duration length) {
        const auto us = std::chrono::duration_cast<microseconds>(length).count();
        return us <= 0 ? 0 : static_cast<std::size_t>(us) * kSampleRate / 1000000;
    }
    double Envelope(std::size_t index) const {
        const std::size_t fromEdge = std::min(index, total_ - 1 - index);
        return fromEdge >= fade_ ? 1.0 : static_cast<double>(fromEdge) / static_cast<double>(fade_);
    }

    double step_;
    std::size_t total_;
    std::size_t fade_;
    std::size_t next_ = 0;
};

// One connection, one stream, one tone. Everything it allocates is freed by its destructor, which
// only closes local sockets and so cannot be held up by the server.
class TonePlayback {
public:
    TonePlayback(int frequencyHz, Clock::time_point deadline) : frequency_(frequencyHz), deadline_(deadline) {
        loop_ = pa_mainloop_new();
        if (loop_ == nullptr) {
            done_ = true;
            return;
        }
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "Orvantel");
        if (context_ == nullptr) {
            done_ = true;
            return;
        }
        pa_context_set_state_callback(context_, &TonePlayback::OnContextState, this);
        // No autospawn: starting a sound server is not ours to do, and it would cost the tone.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            done_ = true;
        }
    }

    ~TonePlayback() {
        if (stream_ != nullptr) {
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_ != nullptr) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        if (loop_ != nullptr) {
            pa_mainloop_free(loop_);
        }
    }

    TonePlayback(const TonePlayback&) = delete;
    TonePlayback& operator=(const TonePlayback&) = delete;

    // Runs the connection until the tone has been played, the server has failed, or the deadline.
    void Run() {
        while (!done_) {
            const auto left = std::chrono::duration_cast<microseconds>(deadline_ - Clock::now());
            if (left.count() <= 0) {
                return;
            }
            const int timeout = static_cast<int>(std::min<long long>(left.count(), 100000));
            if (pa_mainloop_prepare(loop_, timeout) < 0 || pa_mainloop_poll(loop_) < 0 ||
                pa_mainloop_dispatch(loop_) < 0) {
                return;
            }
        }
    }

private:
    static void OnContextState(pa_context* context, void* self) {
        auto& playback = *static_cast<TonePlayback*>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            playback.StartStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            playback.done_ = true;
            break;
        default:
            break;
        }
    }

    static void OnStreamState(pa_stream* stream, void* self) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
            static_cast<TonePlayback*>(self)->done_ = true;
        }
    }

    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self) {
        static_cast<TonePlayback*>(self)->Feed(stream, bytes);
    }

    static void OnDrained(pa_stream*, int, void* self) { static_cast<TonePlayback*>(self)->done_ = true; }

    void StartStream() {
        const Clock::duration audible = deadline_ - Clock::now() - kOutputLatency;
        tone_.emplace(frequency_, audible);
        if (tone_->Finished()) {
            done_ = true;
            return;
        }
        const pa_sample_spec format{PA_SAMPLE_S16NE, kSampleRate, 1};
        stream_ = pa_stream_new(context_, "Beep", &format, nullptr);
        if (stream_ == nullptr) {
            done_ = true;
            return;
        }
        pa_stream_set_state_callback(stream_, &TonePlayback::OnStreamState, this);
        pa_stream_set_write_callback(stream_, &TonePlayback::OnWritable, this);
        constexpr std::uint32_t kServerDefault = std::numeric_limits<std::uint32_t>::max();
        const auto targetBytes = static_cast<std::uint32_t>(
            pa_usec_to_bytes(static_cast<pa_usec_t>(kTargetBuffer.count()), &format));
        const pa_buffer_attr buffer{kServerDefault, targetBytes, kServerDefault, kServerDefault,
                                    kServerDefault};
        if (pa_stream_connect_playback(stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                       nullptr) < 0) {
            done_ = true;
        }
    }

    void Feed(pa_stream* stream, std::size_t bytes) {
        if (!tone_ || draining_) {
            return;
        }
        Tone& tone = *tone_;
        const std::vector<std::int16_t> samples = tone.Take(bytes / sizeof(std::int16_t));
        if (!samples.empty() && pa_stream_write(stream, samples.data(), samples.size() * sizeof(std::int16_t),
                                                nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            done_ = true;
            return;
        }
        if (tone.Finished()) {
            draining_ = true;
            pa_operation* drain = pa_stream_drain(stream, &TonePlayback::OnDrained, this);
            if (drain == nullptr) {
                done_ = true;
            } else {
                pa_operation_unref(drain);
            }
        }
    }

    int frequency_;
    Clock::time_point deadline_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::optional<Tone> tone_; // decided when the stream is set up, from the time left then
    bool draining_ = false;
    bool done_ = false;
};

void WaitUntil(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        std::this_thread::sleep_until(deadline);
    }
}

} // namespace

void Beep(int frequencyHz, int durationMs) {
    if (durationMs <= 0) {
        return;
    }
    const Clock::time_point deadline = Clock::now() + milliseconds(durationMs);
    if (frequencyHz >= kLowestFrequency && frequencyHz <= kHighestFrequency) {
        TonePlayback playback(frequencyHz, deadline);
        playback.Run();
    }
    WaitUntil(deadline);
}

} // namespace platform

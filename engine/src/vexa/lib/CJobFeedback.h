// Reporting one engine job to the program's feedback object, and a volume context that does the same
// for the disc file-system builder.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IFeedback.h"
#include "vexa/IManager.h"
#include "vexa/IVolumeContext.h"

#include <chrono>
#include <string>

namespace vexa::lib {

// Without a feedback object every report goes nowhere and nothing is ever aborted.
class CJobFeedback {
public:
    explicit CJobFeedback(IManager* manager);

    // Reports the message and, for an error, makes it the thread's last error.
    void message(std::int32_t id, IProperties* record = nullptr);
    // A message with a few integer values ("LBA", 17 ...).
    void message(std::int32_t id, std::initializer_list<std::pair<const char*, std::int32_t>> values);
    void progress(std::int32_t kind, std::int32_t percent);
    void buffer(std::int32_t percent);
    void performance(std::int32_t kind, double speedKBs);
    bool aborted(std::int32_t kind);
    IFeedback* feedback() const { return m_feedback.get(); }

private:
    CPtr<IFeedback> m_feedback;
};

// Copies a stream block by block into a sink (null: the bytes are only read), reporting progress
// of `progressKind`, the buffer level and the speed, and asking `abortKind` between blocks.
class CStreamPump {
public:
    enum class Result { Done, Aborted, ReadFailed, SinkFailed, Fault };
    using Sink = bool (*)(void* context, const void* data, std::size_t size);

    CStreamPump(CJobFeedback& job, std::int32_t progressKind, std::int32_t abortKind)
        : m_job(job), m_progressKind(progressKind), m_abortKind(abortKind) {}

    // Stops with Fault once `faultAtBytes` bytes are through (-1: never).
    Result run(IReadStream* stream, Sink sink, void* context, std::int64_t faultAtBytes = -1);
    std::uint64_t bytesDone() const { return m_done; }
    double averageKBs() const;

private:
    CJobFeedback& m_job;
    std::int32_t m_progressKind;
    std::int32_t m_abortKind;
    std::uint64_t m_done = 0;
    std::chrono::steady_clock::time_point m_started{};
};

// Forwards what the file-system builder reports: messages as messages, its build progress as the
// preparation progress (kind 7), and its cancellation questions as preparation aborts.
class CFeedbackVolumeContext final : public CInterface_Impl<IVolumeContext, iid::VolumeContext> {
public:
    explicit CFeedbackVolumeContext(CJobFeedback& job) : m_job(job) {}

    bool isMuted(std::int32_t) override { return false; }
    void report(std::int32_t category, std::int32_t severity, std::int32_t code, IMessageParameters* parameters) override;
    void setProgress(std::int32_t kind, std::int32_t percent) override;
    bool isCancelled(std::int32_t kind) override;
    IMessageParameters* createParameters() override;

    // The first error code reported, 0 when none.
    std::int32_t firstError() const { return m_firstError; }

private:
    ~CFeedbackVolumeContext() override = default;

    CJobFeedback& m_job;
    std::int32_t m_firstError = 0;
};

}  // namespace vexa::lib

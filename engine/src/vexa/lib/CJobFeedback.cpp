// Reporting engine jobs to the program's feedback object.
#include "CJobFeedback.h"

#include "MessageTable.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/LastError.h"

#include <vector>

namespace vexa::lib {

namespace jobfeedback {
// Message parameters kept as a property record, so that they reach the feedback object as one.
class CRecordParameters final : public CInterface_Impl<IMessageParameters, iid::MessageParameters> {
public:
    CRecordParameters() : m_record(CPtr<IProperties>::adopt(NewProperties())) {}
    bool QueryInterface(InterfaceId id, void** out) override {
        if (id == iid::Properties)
            return m_record->QueryInterface(id, out);
        return CInterface_Impl::QueryInterface(id, out);
    }
    void set(const char* name, std::int64_t value, std::int32_t) override {
        setInt32(m_record.get(), name, static_cast<std::int32_t>(value));
    }
    void setText(const char* name, const char* value, std::int32_t) override { setText8(m_record.get(), name, value); }

private:
    ~CRecordParameters() override = default;
    CPtr<IProperties> m_record;
};

constexpr std::size_t kBlock = 64 * 2048;
}  // namespace jobfeedback

CJobFeedback::CJobFeedback(IManager* manager) {
    if (manager)
        m_feedback = CPtr<IFeedback>::adopt(manager->getFeedback());
}

void CJobFeedback::message(std::int32_t id, IProperties* record) {
    if (isErrorMessage(id))
        setLastError(id, record);
    if (m_feedback)
        m_feedback->onMessage(0, 0, 0, id, record);
}

void CJobFeedback::message(std::int32_t id, std::initializer_list<std::pair<const char*, std::int32_t>> values) {
    auto record = CPtr<IProperties>::adopt(NewProperties());
    for (const auto& [name, value] : values)
        setInt32(record.get(), name, value);
    message(id, record.get());
}

void CJobFeedback::progress(std::int32_t kind, std::int32_t percent) {
    if (m_feedback)
        m_feedback->onProgress(0, kind, percent);
}

void CJobFeedback::buffer(std::int32_t percent) {
    if (m_feedback)
        m_feedback->onBufferStatus(0, 0, percent);
}

void CJobFeedback::performance(std::int32_t kind, double speedKBs) {
    if (m_feedback)
        m_feedback->onPerformance(0, kind, speedKBs);
}

bool CJobFeedback::aborted(std::int32_t kind) { return m_feedback && m_feedback->isAbortRequested(0, kind); }

CStreamPump::Result CStreamPump::run(IReadStream* stream, Sink sink, void* context, std::int64_t faultAtBytes) {
    m_started = std::chrono::steady_clock::now();
    m_done = 0;
    const std::uint64_t total = stream->getSize();
    std::vector<unsigned char> block(jobfeedback::kBlock);
    int lastPercent = -1;
    m_job.progress(m_progressKind, 0);
    while (m_done < total) {
        if (m_job.aborted(m_abortKind))
            return Result::Aborted;
        if (faultAtBytes >= 0 && m_done >= static_cast<std::uint64_t>(faultAtBytes))
            return Result::Fault;
        const std::uint64_t want = std::min<std::uint64_t>(block.size(), total - m_done);
        if (!stream->readExact(block.data(), static_cast<std::uint32_t>(want)))
            return Result::ReadFailed;
        if (sink && !sink(context, block.data(), static_cast<std::size_t>(want)))
            return Result::SinkFailed;
        m_done += want;
        const int percent = static_cast<int>(m_done * 100 / total);
        if (percent != lastPercent) {
            lastPercent = percent;
            m_job.progress(m_progressKind, percent);
            m_job.buffer(100);
            m_job.performance(sink ? 0 : 1, averageKBs());
        }
    }
    if (lastPercent < 100)
        m_job.progress(m_progressKind, 100);
    return Result::Done;
}

double CStreamPump::averageKBs() const {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    return seconds > 0 ? static_cast<double>(m_done) / 1000.0 / seconds : 0.0;
}

void CFeedbackVolumeContext::report(std::int32_t, std::int32_t severity, std::int32_t code, IMessageParameters* parameters) {
    auto record = CPtr<IProperties>::adopt(query<IProperties>(parameters, iid::Properties));
    if (severity == msg::SeverityError && code <= 0 && m_firstError == 0)
        m_firstError = code;
    m_job.message(code, record.get());
}

void CFeedbackVolumeContext::setProgress(std::int32_t, std::int32_t percent) { m_job.progress(progresskind::Prepare, percent); }

bool CFeedbackVolumeContext::isCancelled(std::int32_t) { return m_job.aborted(abortkind::Prepare); }

IMessageParameters* CFeedbackVolumeContext::createParameters() { return new jobfeedback::CRecordParameters; }

}  // namespace vexa::lib

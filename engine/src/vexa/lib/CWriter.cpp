// The engine's writer.
#include "CWriter.h"

#include "CJobFeedback.h"
#include "COptions.h"
#include "CVirtualRecorder.h"
#include "DiscCapacities.h"
#include "EngineSettings.h"
#include "MessageTable.h"
#include "vexa/CFileReadStream.h"
#include "vexa/CImageSession.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/DiscTypes.h"
#include "vexa/EngineRoot.h"
#include "vexa/IManager.h"
#include "fs/CISOFilesystem.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa::lib {

namespace writer {
CPtr<IManager> manager() {
    auto engine = CPtr<IEngineManager>::adopt(globalEngineManager());
    return CPtr<IManager>::adopt(query<IManager>(engine.get(), iid::Manager));
}

struct FileSink {
    int fd = -1;
    int error = 0;
};

bool writeAll(void* context, const void* data, std::size_t size) {
    auto* sink = static_cast<FileSink*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(sink->fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            sink->error = errno;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The filter provider of a writer: rules of the medium in its recorder.
class CWriterFilterProvider final : public CThreadSafeInterface_Impl<IOptionsFilterProvider, iid::OptionsFilterProvider> {
public:
    explicit CWriterFilterProvider(CWriter* writer)
        : m_writer(writer), m_keeper(CPtr<COptionsFilterProviderAndListener>::adopt(COptionsFilterProviderAndListener::create())) {
        m_keeper->setProvider(static_cast<IOptionsFilterProvider*>(this));
    }
    IOptionsFilter* getFilter() override {
        return CRuleFilter::create(writerRules(m_writer ? m_writer->mediumDiscType() : -1));
    }
    bool addListener(IOptionsFilterProviderListener* listener) override { return m_keeper->addListener(listener); }
    void notifyListeners() override { m_keeper->notifyListeners(); }
    bool removeListener(IOptionsFilterProviderListener* listener) override { return m_keeper->removeListener(listener); }
    void detach() { m_writer = nullptr; }

private:
    ~CWriterFilterProvider() override = default;
    CWriter* m_writer;  // not owned; cleared when the writer goes
    CPtr<COptionsFilterProviderAndListener> m_keeper;
};

// Copies the new session's volume descriptors to block 16 of the medium, where a reader without
// session support looks, so that every reader sees the latest session. On failure the blocks it
// replaced are put back.
bool publishDescriptors(int fd, std::int64_t sessionStart) {
    std::vector<std::vector<unsigned char>> replaced;
    auto restore = [&] {
        for (std::size_t i = 0; i < replaced.size(); ++i)
            (void)::pwrite(fd, replaced[i].data(), 2048, static_cast<off_t>((16 + i) * 2048));
        if (errno == 0)
            errno = EIO;
        return false;
    };
    for (std::int64_t i = 0; i < 32; ++i) {
        std::vector<unsigned char> fresh(2048);
        std::vector<unsigned char> old(2048);
        if (::pread(fd, fresh.data(), 2048, (sessionStart + 16 + i) * 2048) != 2048 ||
            ::pread(fd, old.data(), 2048, (16 + i) * 2048) != 2048)
            return restore();
        replaced.push_back(std::move(old));
        if (::pwrite(fd, fresh.data(), 2048, (16 + i) * 2048) != 2048)
            return restore();
        if (fresh[0] == 255)  // the set terminator
            break;
    }
    if (::fsync(fd) != 0)
        return restore();
    return true;
}

void reportFile(CJobFeedback& job, std::int32_t id, const std::string& path, int error) {
    auto record = CPtr<IProperties>::adopt(NewProperties());
    setText8(record.get(), "FILENAME", path.c_str());
    if (error)
        setInt32(record.get(), "LASTERROR", error);
    job.message(id, record.get());
}

// Compares `size` bytes of the medium at `offset` with the file at `path`; -1 on a match, else
// the offset into the file of the first difference, or -2 when the file cannot be read.
std::int64_t compareWithSource(IReadStream* medium, std::uint64_t offset, std::uint64_t size, const std::string& path,
                               CStreamPump& pump, int& error, std::uint64_t& done, std::uint64_t total, CJobFeedback& job,
                               bool& aborted) {
    auto manager = CPtr<IEngineManager>::adopt(globalEngineManager());
    auto onDisc = CPtr<IReadStream>::adopt(manager->createSubStream(medium, offset, size, nullptr));
    auto source = CPtr<CFileReadStream>::adopt(CFileReadStream::open(path));
    if (!source) {
        error = errno;
        return -2;
    }
    if (!onDisc || source->getSize() != size)
        return 0;
    (void)pump;
    std::vector<unsigned char> a(256 * 1024);
    std::vector<unsigned char> b(a.size());
    std::uint64_t position = 0;
    while (position < size) {
        if (job.aborted(abortkind::Verify)) {
            aborted = true;
            return 0;
        }
        const auto want = static_cast<std::uint32_t>(std::min<std::uint64_t>(a.size(), size - position));
        if (!onDisc->readExact(a.data(), want))
            return static_cast<std::int64_t>(position);
        if (!source->readExact(b.data(), want)) {
            error = source->failureErrno();
            return -2;
        }
        if (std::memcmp(a.data(), b.data(), want) != 0) {
            std::size_t at = 0;
            while (a[at] == b[at])
                ++at;
            return static_cast<std::int64_t>(position + at);
        }
        position += want;
        done += want;
        job.progress(progresskind::Verify, total ? static_cast<std::int32_t>(done * 100 / total) : 100);
    }
    return -1;
}
}  // namespace writer

CWriter::CWriter() {
    m_filterProvider = CPtr<IOptionsFilterProvider>::adopt(new writer::CWriterFilterProvider(this));
}

CWriter::~CWriter() {
    dynamic_cast<writer::CWriterFilterProvider*>(m_filterProvider.get())->detach();
    if (!m_cachedImage.empty())
        ::unlink(m_cachedImage.c_str());
}

CWriter* CWriter::create() { return new CWriter; }

CWriter* CWriter::statusDevice() {
    static CWriter* device = new CWriter;
    device->AddRef();
    return device;
}

bool CWriter::setOptions(IOptions* options) {
    std::lock_guard guard(m_lock);
    m_options = CPtr<IOptions>::retain(options);
    return true;
}

void CWriter::setDiscImageCreator(IDiscImageCreator* creator) {
    std::lock_guard guard(m_lock);
    m_creator = CPtr<IDiscImageCreator>::retain(creator);
    m_layout.clear();
    m_layoutStart = -1;
}

void CWriter::setRecorder(IRecorder* recorder) {
    {
        std::lock_guard guard(m_lock);
        m_recorder = CPtr<IRecorder>::retain(recorder);
        m_medium = CPtr<IDiscInfo>::adopt(recorder ? recorder->getMedium() : nullptr);
    }
    m_filterProvider->notifyListeners();
}

std::int32_t CWriter::mediumDiscType() {
    std::lock_guard guard(m_lock);
    return m_medium ? m_medium->getDiscType() : -1;
}

std::int32_t CWriter::option(std::int32_t id, std::int32_t fallback) {
    std::int32_t value = fallback;
    if (m_options && m_options->getValue(id, &value))
        return value;
    return fallback;
}

CVirtualRecorder* CWriter::ourRecorder(IRecorder* recorder) {
    return query<CVirtualRecorder>(recorder, CVirtualRecorder::kPrivateId);
}

bool CWriter::mustErase() {
    std::lock_guard guard(m_lock);
    if (!m_recorder)
        return false;
    auto medium = CPtr<IDiscInfo>::adopt(m_recorder->getMedium());
    return medium && medium->isErasable() && medium->getState() == mediumstate::Complete;
}

bool CWriter::erase(bool, bool* mustReload) {
    auto manager = writer::manager();
    CJobFeedback job(manager.get());
    CPtr<IRecorder> recorder;
    {
        std::lock_guard guard(m_lock);
        recorder = m_recorder;
    }
    auto ours = CPtr<CVirtualRecorder>::adopt(ourRecorder(recorder.get()));
    auto medium = CPtr<IDiscInfo>::adopt(recorder ? recorder->getMedium() : nullptr);
    if (!ours || !medium) {
        job.message(msgid::NoDisc);
        return false;
    }
    const std::int32_t discType = medium->getDiscType();
    if (!medium->isErasable()) {
        job.message(msgid::EraseFailed, {{"DT", discType}});
        return false;
    }
    job.message(msgid::EraseStart, {{"DT", discType}});
    job.progress(progresskind::Erase, 0);
    if (job.aborted(abortkind::Write)) {
        job.message(msgid::UserAbort);
        return false;
    }
    std::string failure;
    CMediumStore store = ours->store();
    {
        std::lock_guard guard(ours->lock());
        failure = store.erase(discType);
    }
    if (!failure.empty()) {
        writer::reportFile(job, msgid::FileIoError, store.imagePath(), errno);
        job.message(msgid::EraseFailed, {{"DT", discType}});
        return false;
    }
    job.progress(progresskind::Erase, 100);
    job.message(msgid::EraseDone, {{"DT", discType}});
    if (mustReload)
        *mustReload = true;
    return true;
}

bool CWriter::mustCache() {
    std::lock_guard guard(m_lock);
    return option(optionid::Cache, 0) == 1;
}

bool CWriter::cache() {
    auto manager = writer::manager();
    CJobFeedback job(manager.get());
    CPtr<IDiscImageCreator> creator;
    CPtr<IRecorder> recorder;
    {
        std::lock_guard guard(m_lock);
        creator = m_creator;
        recorder = m_recorder;
    }
    auto medium = CPtr<IDiscInfo>::adopt(recorder ? recorder->getMedium() : nullptr);
    if (!creator || !medium) {
        job.message(!creator ? -35 : msgid::NoDisc);
        return false;
    }
    const std::int64_t start = medium->getState() == mediumstate::Appendable ? (medium->getUsedBlocks() + 15) / 16 * 16 : 0;
    auto previous = CPtr<ISession>::adopt(start > 0 ? medium->getLastSession() : nullptr);
    auto context = CPtr<CFeedbackVolumeContext>::adopt(new CFeedbackVolumeContext(job));
    auto image = CPtr<IReadStream>::adopt(creator->createImage(medium->getDiscType(), start, previous.get(), context.get()));
    if (!image) {
        if (context->firstError() == 0)
            job.message(msgid::RecordingFailed);
        return false;
    }
    const std::string path = engineDataFolder() + "cache-" + std::to_string(::getpid()) + ".img";
    writer::FileSink sink;
    sink.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (sink.fd < 0) {
        writer::reportFile(job, msgid::FileIoError, path, errno);
        return false;
    }
    CStreamPump pump(job, progresskind::Cache, abortkind::Cache);
    const auto result = pump.run(image.get(), writer::writeAll, &sink);
    ::close(sink.fd);
    if (result != CStreamPump::Result::Done) {
        ::unlink(path.c_str());
        if (result == CStreamPump::Result::Aborted)
            job.message(msgid::UserAbort);
        else
            writer::reportFile(job, msgid::FileIoError, path, sink.error);
        return false;
    }
    std::lock_guard guard(m_lock);
    if (!m_cachedImage.empty() && m_cachedImage != path)
        ::unlink(m_cachedImage.c_str());
    m_cachedImage = path;
    if (auto* ours = dynamic_cast<CDiscImageCreator*>(creator.get())) {
        m_layout = ours->lastLayout();
        m_layoutStart = start;
    }
    return true;
}

bool CWriter::runWrite(bool simulation) {
    auto manager = writer::manager();
    CJobFeedback job(manager.get());
    CPtr<IDiscImageCreator> creator;
    CPtr<IRecorder> recorder;
    std::int32_t writeMode = 0;
    std::int32_t speed = 0;
    std::string cached;
    {
        std::lock_guard guard(m_lock);
        creator = m_creator;
        recorder = m_recorder;
        writeMode = option(optionid::WriteMode, 0);
        speed = option(optionid::WriteSpeedKBs, 0);
        cached = m_cachedImage;
    }
    auto ours = CPtr<CVirtualRecorder>::adopt(ourRecorder(recorder.get()));
    if (!ours) {
        job.message(msgid::NoDisc);
        return false;
    }
    if (!creator) {
        job.message(-35, {{"TRACK", 1}});
        return false;
    }
    const RecorderSettings settings = readRecorderSettings();
    auto mediumInfo = CPtr<IDiscInfo>::adopt(ours->getMedium());
    auto* medium = dynamic_cast<CVirtualMedium*>(mediumInfo.get());
    MediumState state = medium->state();
    const std::int32_t discType = state.discType;
    job.message(6);
    job.message(msgid::DiscDetected);
    const std::int32_t mediumState = state.state();
    job.message(mediumState == mediumstate::Blank        ? msgid::EmptyDiscMounted
                : mediumState == mediumstate::Appendable ? msgid::AppendableDiscMounted
                                                         : msgid::CompleteDiscMounted);
    if (mediumState == mediumstate::Complete) {
        job.message(msgid::ReadOnlyDisc, {{"DT", discType}});
        return false;
    }
    auto project = CPtr<IProject>::adopt(creator->getProject());
    const bool finalize = (writeMode & 2) != 0 || (project && project->isFinalizeRequired()) || !canDiscTypeBeFinalized(discType);
    const bool dao = (writeMode & 1) == 0;
    const auto speeds = writeSpeedsKBs(discType);
    const std::int32_t fastest = speeds.empty() ? 0 : static_cast<std::int32_t>(speeds.back());
    const std::int32_t writeSpeed = speed > 0 ? std::min(speed, fastest) : fastest;

    const std::int64_t start = mediumState == mediumstate::Appendable ? state.nextWritableBlock() : 0;
    CPtr<IReadStream> image;
    std::vector<FileExtent> layout;
    if (!cached.empty() && m_layoutStart == start) {
        image = CPtr<IReadStream>::adopt(CFileReadStream::open(cached));
        layout = m_layout;
    }
    if (!image) {
        auto previous = CPtr<ISession>::adopt(start > 0 ? medium->getLastSession() : nullptr);
        auto context = CPtr<CFeedbackVolumeContext>::adopt(new CFeedbackVolumeContext(job));
        image = CPtr<IReadStream>::adopt(creator->createImage(discType, start, previous.get(), context.get()));
        if (!image) {
            if (context->firstError() == 0)
                job.message(msgid::RecordingFailed, {{"DT", discType}});
            else
                job.message(msgid::RecordingFailed, {{"DT", discType}});
            return false;
        }
        if (auto* known = dynamic_cast<CDiscImageCreator*>(creator.get()))
            layout = known->lastLayout();
    }
    const std::uint64_t bytes = image->getSize();
    const std::int64_t blocks = static_cast<std::int64_t>((bytes + 2047) / 2048);
    std::int64_t freeBlocks = mediumCapacityBlocks(discType) - start;
    if (settings.fault == Fault::MediumFull)
        freeBlocks = 0;
    if (blocks > freeBlocks) {
        job.message(msgid::NotEnoughSpace, {{"DT", discType}, {"BLOCKS", static_cast<std::int32_t>(blocks)}});
        job.message(msgid::RecordingFailed, {{"DT", discType}});
        return false;
    }
    job.message(msgid::WriteInfo, {{"DT", discType}, {"SPEEDKBS", writeSpeed}, {"SIMULATION", simulation ? 1 : 0},
                                   {"DAO", dao ? 1 : 0}, {"FINALIZED", finalize ? 1 : 0}});
    job.message(msgid::WriteSpeedInfo, {{"DT", discType}, {"WSPEED", writeSpeed}});
    job.message(msgid::WriteStart, {{"DT", discType}});
    job.message(msgid::Prebuffering);
    job.message(msgid::PrebufferingDone);
    const auto sessionNumber = static_cast<std::int32_t>(state.sessions.size() + 1);
    job.message(msgid::OpeningSession, {{"SESSION", sessionNumber}});
    job.message(msgid::WritingData);
    const std::int64_t seconds = blocks / 75;
    job.message(msgid::WritingTrack, {{"TRACK", sessionNumber}, {"LENGTHBLOCKS", static_cast<std::int32_t>(blocks)},
                                      {"MINUTES", static_cast<std::int32_t>(seconds / 60)},
                                      {"SECONDS", static_cast<std::int32_t>(seconds % 60)}});

    std::int64_t faultAt = -1;
    if (settings.fault != Fault::None && settings.fault != Fault::MediumFull)
        faultAt = static_cast<std::int64_t>(bytes / 2 / 2048 * 2048);
    CStreamPump pump(job, simulation ? progresskind::Simulate : progresskind::Write,
                     simulation ? abortkind::Simulate : abortkind::Write);

    auto failWith = [&](CStreamPump::Result result, int error) {
        switch (result) {
        case CStreamPump::Result::Aborted: job.message(msgid::UserAbort); return false;
        case CStreamPump::Result::Fault:
            if (settings.fault == Fault::BufferUnderrun) {
                job.message(msgid::BufferUnderrun);
            } else if (settings.fault == Fault::WriteError) {
                job.message(msgid::WriteFailed, {{"LBA", static_cast<std::int32_t>(start + pump.bytesDone() / 2048)}});
            } else {
                job.message(msgid::UserAbort);
                return false;
            }
            break;
        case CStreamPump::Result::SinkFailed: {
            auto record = CPtr<IProperties>::adopt(NewProperties());
            setInt32(record.get(), "LBA", static_cast<std::int32_t>(start + pump.bytesDone() / 2048));
            setInt32(record.get(), "LASTERROR", error);
            job.message(msgid::WriteFailed, record.get());
            break;
        }
        default: break;
        }
        job.message(msgid::RecordingFailed, {{"DT", discType}});
        return false;
    };

    if (simulation) {
        const auto result = pump.run(image.get(), nullptr, nullptr, faultAt);
        if (result != CStreamPump::Result::Done)
            return failWith(result, 0);
        job.message(msgid::ClosingSession);
        job.message(msgid::AverageSpeed, {{"DT", discType}, {"WSPEED", static_cast<std::int32_t>(pump.averageKBs())}});
        return true;
    }

    std::lock_guard mediumGuard(ours->lock());
    CMediumStore store = ours->store();
    const std::string imagePath = store.imagePath();
    const bool appending = start > 0;
    const std::string target = appending ? imagePath : imagePath + ".partial";
    writer::FileSink sink;
    sink.fd = ::open(target.c_str(), appending ? (O_RDWR | O_CLOEXEC) : (O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC), 0600);
    if (sink.fd < 0) {
        writer::reportFile(job, msgid::FileIoError, target, errno);
        job.message(msgid::RecordingFailed, {{"DT", discType}});
        return false;
    }
    const off_t keep = static_cast<off_t>(state.usedBlocks() * 2048);
    if (appending) {
        // Leftovers of a failed write beyond the last session go; the gap to the new session is zeros.
        if (::ftruncate(sink.fd, static_cast<off_t>(start * 2048)) != 0 || ::lseek(sink.fd, start * 2048, SEEK_SET) < 0) {
            const int error = errno;
            ::ftruncate(sink.fd, keep);
            ::close(sink.fd);
            writer::reportFile(job, msgid::FileIoError, target, error);
            job.message(msgid::RecordingFailed, {{"DT", discType}});
            return false;
        }
    }
    auto result = pump.run(image.get(), writer::writeAll, &sink, faultAt);
    // Whole blocks on the medium.
    if (result == CStreamPump::Result::Done && bytes % 2048 != 0) {
        const std::vector<unsigned char> zeros(2048 - bytes % 2048, 0);
        if (!writer::writeAll(&sink, zeros.data(), zeros.size()))
            result = CStreamPump::Result::SinkFailed;
    }
    if (result == CStreamPump::Result::Done && ::fsync(sink.fd) != 0) {
        sink.error = errno;
        result = CStreamPump::Result::SinkFailed;
    }
    if (result == CStreamPump::Result::Done && appending && !writer::publishDescriptors(sink.fd, start)) {
        sink.error = errno;
        result = CStreamPump::Result::SinkFailed;
    }
    if (result != CStreamPump::Result::Done) {
        // The medium keeps what it held before this write.
        if (appending) {
            ::ftruncate(sink.fd, keep);
            ::fsync(sink.fd);
        }
        ::close(sink.fd);
        if (!appending)
            ::unlink(target.c_str());
        return failWith(result, sink.error);
    }
    ::close(sink.fd);
    job.message(msgid::ClosingSession);
    job.message(msgid::FlushCache);
    if (!appending && ::rename(target.c_str(), imagePath.c_str()) != 0) {
        const int error = errno;
        ::unlink(target.c_str());
        writer::reportFile(job, msgid::FileIoError, imagePath, error);
        job.message(msgid::RecordingFailed, {{"DT", discType}});
        return false;
    }
    MediumState written = state;
    written.discType = discType;
    written.sessions.push_back({start, blocks});
    written.finalized = finalize;
    if (const std::string failure = store.save(written); !failure.empty()) {
        writer::reportFile(job, msgid::FileIoError, imagePath, errno);
        job.message(msgid::RecordingFailed, {{"DT", discType}});
        return false;
    }
    job.message(msgid::FlushCacheDone);
    job.message(msgid::AverageSpeed, {{"DT", discType}, {"WSPEED", static_cast<std::int32_t>(pump.averageKBs())}});
    job.message(msgid::WriteDone, {{"DT", discType}});
    std::lock_guard guard(m_lock);
    m_layout = std::move(layout);
    m_layoutStart = start;
    if (!m_cachedImage.empty()) {
        ::unlink(m_cachedImage.c_str());
        m_cachedImage.clear();
    }
    return true;
}

bool CWriter::verify(IRecorder* recorder) {
    auto manager = writer::manager();
    CJobFeedback job(manager.get());
    CPtr<IDiscImageCreator> creator;
    std::vector<FileExtent> layout;
    std::int64_t layoutStart = -1;
    {
        std::lock_guard guard(m_lock);
        if (!recorder)
            recorder = m_recorder.get();
        creator = m_creator;
        layout = m_layout;
        layoutStart = m_layoutStart;
    }
    auto ours = CPtr<CVirtualRecorder>::adopt(ourRecorder(recorder));
    auto mediumInfo = CPtr<IDiscInfo>::adopt(ours ? ours->getMedium() : nullptr);
    if (!mediumInfo || mediumInfo->getSessionCount() == 0) {
        job.message(msgid::NoDisc);
        return false;
    }
    auto* medium = dynamic_cast<CVirtualMedium*>(mediumInfo.get());
    const MediumState& state = medium->state();
    const std::int32_t discType = state.discType;
    job.message(msgid::VerifyStart, {{"DT", discType}});
    auto stream = CPtr<IReadStream>::adopt(medium->openReadStream());
    if (!stream) {
        job.message(msgid::ReadError, {{"LBA", 0}});
        return false;
    }
    const std::int64_t sessionStart = state.sessions.back().start;
    // The session must read as a volume.
    auto session = CPtr<ISession>::adopt(CImageSession::create(stream.get(), sessionStart, true));
    auto engine = CPtr<IEngineManager>::adopt(globalEngineManager());
    auto reader = CPtr<fs::CISOFilesystem>::adopt(fs::CISOFilesystem::create(engine.get(), 0));
    auto context = CPtr<CFeedbackVolumeContext>::adopt(new CFeedbackVolumeContext(job));
    auto volume = CPtr<IISOVolume>::adopt(reader->openSessionVolume(session.get(), context.get()));
    if (!volume) {
        if (context->firstError() == 0)
            job.message(msgid::ReadError, {{"LBA", static_cast<std::int32_t>(sessionStart + 16)}});
        return false;
    }
    if (layoutStart != sessionStart && creator) {
        // Verification without a write before it: lay the project out as it was written.
        auto previous = CPtr<ISession>::adopt(
            state.sessions.size() > 1 ? CImageSession::create(stream.get(), state.sessions[state.sessions.size() - 2].start, true)
                                      : nullptr);
        auto again = CPtr<IReadStream>::adopt(creator->createImage(discType, sessionStart, previous.get(), nullptr));
        if (auto* known = dynamic_cast<CDiscImageCreator*>(creator.get()); again && known)
            layout = known->lastLayout();
    }
    job.message(msgid::VerifyCompare);
    std::uint64_t total = 0;
    for (const auto& extent : layout)
        total += extent.size;
    std::uint64_t done = 0;
    CStreamPump unused(job, progresskind::Verify, abortkind::Verify);
    job.progress(progresskind::Verify, 0);
    const auto started = std::chrono::steady_clock::now();
    for (const auto& extent : layout) {
        int error = 0;
        bool aborted = false;
        const std::int64_t difference =
            writer::compareWithSource(stream.get(), static_cast<std::uint64_t>(extent.block) * 2048, extent.size, extent.path,
                                      unused, error, done, total, job, aborted);
        if (aborted) {
            job.message(msgid::UserAbort);
            return false;
        }
        if (difference == -2) {
            writer::reportFile(job, msgid::FileIoError, extent.path, error);
            return false;
        }
        if (difference >= 0) {
            auto record = CPtr<IProperties>::adopt(NewProperties());
            setText8(record.get(), "FILENAME", extent.path.c_str());
            setInt32(record.get(), "LBA", static_cast<std::int32_t>(extent.block + difference / 2048));
            job.message(msgid::VerifyMismatch, record.get());
            return false;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (seconds > 0)
            job.performance(1, static_cast<double>(done) / 1000.0 / seconds);
    }
    job.progress(progresskind::Verify, 100);
    job.message(msgid::VerifyDone, {{"DT", discType}});
    return true;
}

bool CWriter::takeOverMedium(IDiscInfo* medium) {
    {
        std::lock_guard guard(m_lock);
        m_medium = CPtr<IDiscInfo>::retain(medium);
    }
    m_filterProvider->notifyListeners();
    return medium != nullptr;
}

bool CWriter::prepareImage() {
    auto manager = writer::manager();
    CJobFeedback job(manager.get());
    CPtr<IDiscImageCreator> creator;
    std::int32_t discType = disctype::DvdMinusR;
    {
        std::lock_guard guard(m_lock);
        creator = m_creator;
        if (m_medium)
            discType = m_medium->getDiscType();
    }
    if (!creator) {
        job.message(-35, {{"TRACK", 1}});
        return false;
    }
    auto context = CPtr<CFeedbackVolumeContext>::adopt(new CFeedbackVolumeContext(job));
    auto image = CPtr<IReadStream>::adopt(creator->createImage(discType, 0, nullptr, context.get()));
    return image != nullptr;
}

void CWriter::reset() {
    std::lock_guard guard(m_lock);
    m_creator.reset();
    m_recorder.reset();
    m_medium.reset();
    m_layout.clear();
    m_layoutStart = -1;
}

IOptionsFilterProvider* CWriter::getOptionsFilterProvider() { return m_filterProvider.share(); }

}  // namespace vexa::lib

// The test provider: runs request blocks against simulated targets.
#include "SimulatedAspiProvider.h"

#include "scsi/transport/AspiEvent.h"

#include <algorithm>
#include <cstring>

namespace scsisim {

CommandResult CommandResult::Check(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq, int progress) {
    CommandResult result;
    result.ok = false;
    result.sense[0] = 0x70;
    result.sense[2] = key;
    result.sense[7] = 10;
    result.sense[12] = asc;
    result.sense[13] = ascq;
    if (progress >= 0) {
        result.sense[15] = 0x80;
        result.sense[16] = static_cast<std::uint8_t>(progress >> 8);
        result.sense[17] = static_cast<std::uint8_t>(progress);
    }
    return result;
}

std::uint32_t SimulatedAspiProvider::GetASPI32SupportInfo() {
    return static_cast<std::uint32_t>(supportStatus) << 8 | static_cast<std::uint32_t>(adapters.size());
}

void SimulatedAspiProvider::Run(scsi::SrbExecute* srb) {
    using namespace scsi;
    ++executeCount;
    std::memset(srb->sense, 0, sizeof srb->sense);
    srb->osError = 0;
    if (forcedStatus) {
        srb->status.store(*forcedStatus);
        return;
    }
    if (srb->adapter >= adapters.size()) {
        srb->status.store(srbstatus::InvalidHostAdapter);
        return;
    }
    Adapter& adapter = adapters[srb->adapter];
    auto found = adapter.targets.find(srb->target);
    if (found == adapter.targets.end() || srb->lun != 0) {
        srb->osError = 19;  // ENODEV
        srb->status.store(srbstatus::Error);
        return;
    }
    if (srb->bufferLength > adapter.maxTransfer) {
        srb->status.store(srbstatus::BufferTooBig);
        return;
    }
    DataDirection direction = (srb->flags & srbflag::DataIn)    ? DataDirection::In
                              : (srb->flags & srbflag::DataOut) ? DataDirection::Out
                                                                : DataDirection::None;
    std::uint32_t length = direction == DataDirection::None ? 0 : srb->bufferLength;
    CommandResult result = found->second->Execute(srb->cdb, srb->cdbLength, direction, srb->buffer, length);
    srb->osError = result.osError;
    if (result.ok && result.osError == 0) {
        srb->status.store(srbstatus::Complete);
        return;
    }
    std::memcpy(srb->sense, result.sense.data(), sizeof srb->sense);
    srb->status.store(srbstatus::Error);
}

std::uint32_t SimulatedAspiProvider::SendASPI32Command(scsi::SrbHeader* srb) {
    using namespace scsi;
    if (busyAnswers != 0) {
        if (busyAnswers > 0)
            --busyAnswers;
        srb->status.store(srbstatus::Busy);
        return srbstatus::Busy;
    }
    std::uint8_t status = srbstatus::InvalidSrb;
    switch (srb->command) {
    case srbcmd::HostAdapterInquiry: {
        auto* inquiry = static_cast<SrbHostAdapterInquiry*>(srb);
        if (inquiry->adapter >= adapters.size() || adapters[inquiry->adapter].failsInquiry) {
            status = srbstatus::InvalidHostAdapter;
            break;
        }
        const Adapter& adapter = adapters[inquiry->adapter];
        inquiry->adapterCount = static_cast<std::uint8_t>(adapters.size());
        std::memset(inquiry->identifier, 0, sizeof inquiry->identifier);
        std::memcpy(inquiry->identifier, adapter.identifier.data(), std::min<std::size_t>(adapter.identifier.size(), 16));
        inquiry->adapterUnique[3] = adapter.maxTargets;
        for (int i = 0; i < 4; ++i)
            inquiry->adapterUnique[4 + i] = static_cast<std::uint8_t>(adapter.maxTransfer >> (8 * i));
        status = srbstatus::Complete;
        break;
    }
    case srbcmd::GetDeviceType: {
        auto* query = static_cast<SrbGetDeviceType*>(srb);
        if (query->adapter >= adapters.size()) {
            status = srbstatus::InvalidHostAdapter;
            break;
        }
        auto found = adapters[query->adapter].targets.find(query->target);
        if (found == adapters[query->adapter].targets.end() || query->lun != 0) {
            status = 0x82;
            break;
        }
        query->deviceType = found->second->DeviceType();
        status = srbstatus::Complete;
        break;
    }
    case srbcmd::GetSetTimeouts: {
        auto* timeouts_ = static_cast<SrbTimeouts*>(srb);
        timeouts[{timeouts_->adapter, timeouts_->target}] = timeouts_->timeout;
        status = srbstatus::Complete;
        break;
    }
    case srbcmd::ResetDevice:
        status = srbstatus::Complete;
        break;
    case srbcmd::Abort: {
        ++abortCount;
        auto* abort = static_cast<SrbAbort*>(srb);
        std::lock_guard<std::mutex> lock(m_lock);
        auto queued = std::find(m_deferred.begin(), m_deferred.end(), abort->toAbort);
        if (queued != m_deferred.end()) {
            m_deferred.erase(queued);
            abort->toAbort->status.store(srbstatus::Aborted);
        }
        status = srbstatus::Complete;
        break;
    }
    case srbcmd::ExecuteScsi: {
        auto* execute = static_cast<SrbExecute*>(srb);
        if (deferExecutes) {
            std::lock_guard<std::mutex> lock(m_lock);
            execute->status.store(srbstatus::Pending);
            m_deferred.push_back(execute);
            return srbstatus::Pending;
        }
        Run(execute);
        return execute->status.load();
    }
    default:
        break;
    }
    srb->status.store(status);
    return status;
}

int SimulatedAspiProvider::RunDeferred() {
    std::deque<scsi::SrbExecute*> blocks;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        blocks.swap(m_deferred);
    }
    for (scsi::SrbExecute* srb : blocks) {
        // The waiting channel may drop the block as soon as its status is final: take the event first.
        scsi::AspiEvent* event = (srb->flags & scsi::srbflag::EventNotify) ? srb->postEvent : nullptr;
        Run(srb);
        if (event)
            event->Set();
    }
    return static_cast<int>(blocks.size());
}

}  // namespace scsisim

// A transport provider for tests: host adapters with simulated targets, optional deferred completion.
#pragma once

#include "SimulatedTarget.h"
#include "scsi/transport/IAspiProvider.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace scsisim {

class SimulatedAspiProvider final : public scsi::IAspiProvider {
public:
    struct Adapter {
        std::string identifier = "kilnsim";
        // Reported as they stand: 0 lets the layer work the target count out, below 32000 is raised.
        std::uint8_t maxTargets = 8;
        std::uint32_t maxTransfer = 1 << 20;
        bool failsInquiry = false;
        std::map<int, std::shared_ptr<SimulatedTarget>> targets;
    };

    // Status byte of the support information (Complete unless a test asks for another).
    std::uint8_t supportStatus = scsi::srbstatus::Complete;
    std::vector<Adapter> adapters;
    // Execute blocks answer Pending and wait for RunDeferred (or stay pending).
    bool deferExecutes = false;
    // Answers Busy this many times before the next block is taken (-1: always).
    int busyAnswers = 0;
    // Final status every execute block gets instead of the target's answer, when set.
    std::optional<std::uint8_t> forcedStatus;

    std::uint32_t GetASPI32SupportInfo() override;
    std::uint32_t SendASPI32Command(scsi::SrbHeader* srb) override;
    std::uint32_t SendComment(std::uint32_t) override { return 0; }
    void SetExtendedDriveSearch(bool extended) override { extendedSearch = extended; }
    void DeinitSCSI() override {}

    // Completes the deferred blocks in order; answers how many there were.
    int RunDeferred();

    bool extendedSearch = false;
    // Time-out (half-seconds) last set for each adapter and target.
    std::map<std::pair<int, int>, std::uint32_t> timeouts;
    int executeCount = 0;
    int abortCount = 0;

private:
    void Run(scsi::SrbExecute* srb);

    std::mutex m_lock;
    std::deque<scsi::SrbExecute*> m_deferred;
};

}  // namespace scsisim

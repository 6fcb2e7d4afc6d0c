// A target for golden command tests: records every block it receives and answers from a script.
#pragma once

#include "SimulatedTarget.h"

#include <deque>
#include <initializer_list>
#include <vector>

namespace scsisim {

struct RecordedCommand {
    std::vector<std::uint8_t> cdb;
    DataDirection direction = DataDirection::None;
    std::uint32_t length = 0;
    // The data-out bytes of a command that sent data.
    std::vector<std::uint8_t> dataOut;
};

struct ScriptedReply {
    bool ok = true;
    std::vector<std::uint8_t> dataIn;
    std::uint8_t key = 0, asc = 0, ascq = 0;
    int progress = -1;
    // Raw sense bytes used as they stand when not empty.
    std::vector<std::uint8_t> rawSense;
    std::uint32_t osError = 0;

    static ScriptedReply Data(std::vector<std::uint8_t> bytes) {
        ScriptedReply reply;
        reply.dataIn = std::move(bytes);
        return reply;
    }
    static ScriptedReply Sense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq, int progress = -1) {
        ScriptedReply reply;
        reply.ok = false;
        reply.key = key;
        reply.asc = asc;
        reply.ascq = ascq;
        reply.progress = progress;
        return reply;
    }
};

class ScriptedTarget final : public SimulatedTarget {
public:
    std::uint8_t deviceType = 0x05;
    std::vector<RecordedCommand> commands;
    // Answers in order; once they are used up, `fallback` answers every further command.
    std::deque<ScriptedReply> replies;
    ScriptedReply fallback;

    void Queue(ScriptedReply reply) { replies.push_back(std::move(reply)); }
    void QueueData(std::initializer_list<std::uint8_t> bytes) { Queue(ScriptedReply::Data(bytes)); }
    void QueueData(std::vector<std::uint8_t> bytes) { Queue(ScriptedReply::Data(std::move(bytes))); }
    void QueueSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq, int progress = -1) {
        Queue(ScriptedReply::Sense(key, asc, ascq, progress));
    }

    std::uint8_t DeviceType() override { return deviceType; }
    CommandResult Execute(const std::uint8_t* cdb, int cdbLength, DataDirection direction, std::uint8_t* data,
                          std::uint32_t length) override;
};

}  // namespace scsisim

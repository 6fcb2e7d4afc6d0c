// The scripted target of the golden command tests.
#include "ScriptedTarget.h"

#include <algorithm>
#include <cstring>

namespace scsisim {

CommandResult ScriptedTarget::Execute(const std::uint8_t* cdb, int cdbLength, DataDirection direction,
                                      std::uint8_t* data, std::uint32_t length) {
    RecordedCommand command;
    command.cdb.assign(cdb, cdb + cdbLength);
    command.direction = direction;
    command.length = length;
    if (direction == DataDirection::Out && data)
        command.dataOut.assign(data, data + length);
    commands.push_back(std::move(command));
    ScriptedReply reply = fallback;
    if (!replies.empty()) {
        reply = std::move(replies.front());
        replies.pop_front();
    }
    std::uint32_t delivered = 0;
    if (direction == DataDirection::In && data) {
        delivered = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(reply.dataIn.size()));
        std::memcpy(data, reply.dataIn.data(), delivered);
    }
    if (reply.ok && reply.osError == 0)
        return CommandResult::Good(delivered);
    CommandResult result = reply.ok ? CommandResult::Good(delivered)
                                    : CommandResult::Check(reply.key, reply.asc, reply.ascq, reply.progress);
    if (!reply.rawSense.empty()) {
        result.sense.fill(0);
        std::memcpy(result.sense.data(), reply.rawSense.data(), std::min<std::size_t>(reply.rawSense.size(), 32));
    }
    result.osError = reply.osError;
    result.ok = false;
    result.delivered = delivered;
    return result;
}

}  // namespace scsisim

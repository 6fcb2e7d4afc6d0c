// What a simulated SCSI target answers to one command block.
#pragma once

#include <array>
#include <cstdint>

namespace scsisim {

enum class DataDirection { None, In, Out };

struct CommandResult {
    bool ok = true;
    // Fixed-format sense data of a CHECK CONDITION.
    std::array<std::uint8_t, 32> sense{};
    // Operating-system error of a command that did not reach the target (0 for none).
    std::uint32_t osError = 0;
    // Bytes of data-in actually delivered (the rest of the buffer is left as it was).
    std::uint32_t delivered = 0;

    static CommandResult Good(std::uint32_t delivered = 0) {
        CommandResult result;
        result.delivered = delivered;
        return result;
    }
    // Fixed-format sense; progress 0-65535 goes to the sense-key-specific bytes, -1 for none.
    static CommandResult Check(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq, int progress = -1);
};

class SimulatedTarget {
public:
    virtual ~SimulatedTarget() = default;
    virtual std::uint8_t DeviceType() { return 0x05; }
    // data holds `length` bytes: to fill for In, to read for Out.
    virtual CommandResult Execute(const std::uint8_t* cdb, int cdbLength, DataDirection direction,
                                  std::uint8_t* data, std::uint32_t length) = 0;
};

}  // namespace scsisim

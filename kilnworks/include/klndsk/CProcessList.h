// A snapshot of the running processes, written as an XML tree of parents and children for reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klndsk {

class CProcessList {
public:
    struct Process {
        uint32_t id = 0;
        uint32_t parent = 0;
        std::string name;  // UTF-8
    };

    // A new snapshot from the framework's system information.
    void fill();
    void setProcesses(std::vector<Process> list) { processes = std::move(list); }
    const std::vector<Process>& getProcesses() const { return processes; }

    // "system-info" with a "process" element (id, pid, name) per root and, inside, one per child of a
    // non-zero id. A process is a root when its id and parent are 0 or its parent is not in the list. A
    // chain that leads back into the current path is not followed again. Without roots, every process
    // flat as "process2" with its index "nr".
    std::string toXml() const;

private:
    std::vector<Process> processes;
};

}  // namespace klndsk

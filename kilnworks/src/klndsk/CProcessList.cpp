// The process list of the reports.
#include "klndsk/CProcessList.h"

#include <tinyxml.h>

#include <set>

#include "klndsk/TextConversion.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Cast.h"
#include "zimra/IArray.h"
#include "zimra/IProcessInformation.h"
#include "zimra/ISystemInformation.h"

namespace klndsk {

namespace process_list {

TiXmlElement* element(const char* tag, const CProcessList::Process& process) {
    auto* node = new TiXmlElement(tag);
    node->SetAttribute("id", std::to_string(process.id).c_str());
    node->SetAttribute("pid", std::to_string(process.parent).c_str());
    node->SetAttribute("name", SanitizeUtf8ForXml(process.name).c_str());
    return node;
}

void addChildren(TiXmlElement& parentNode, const CProcessList::Process& parent,
                 const std::vector<CProcessList::Process>& all, std::set<uint32_t>& path) {
    for (const CProcessList::Process& process : all) {
        if (process.parent != parent.id || process.id == 0 || path.count(process.id))
            continue;
        TiXmlElement* child = element("process", process);
        parentNode.LinkEndChild(child);
        path.insert(process.id);
        addChildren(*child, process, all, path);
        path.erase(process.id);
    }
}

}  // namespace process_list

void CProcessList::fill() {
    processes.clear();
    zimra::P<zimra::IArray> list = zimra::get<zimra::ISystemInformation>()->getProcesses();
    for (int32_t i = 0; list && i < list->getCount(); ++i) {
        zimra::IProcessInformation* info = zimra::cast<zimra::IProcessInformation>(list->get(i));
        if (!info)
            continue;
        processes.push_back({info->getProcessId(), info->getParentProcessId(),
                             WideToUtf8(CStringFromString(info->getExecutableFileName()))});
    }
}

std::string CProcessList::toXml() const {
    auto* root = new TiXmlElement("system-info");
    std::set<uint32_t> ids;
    for (const Process& process : processes)
        ids.insert(process.id);
    bool anyRoot = false;
    for (const Process& process : processes) {
        const bool isRoot = (process.id == 0 && process.parent == 0) || !ids.count(process.parent);
        if (!isRoot)
            continue;
        anyRoot = true;
        TiXmlElement* node = process_list::element("process", process);
        root->LinkEndChild(node);
        std::set<uint32_t> path{process.id};
        process_list::addChildren(*node, process, processes, path);
    }
    if (!anyRoot) {
        for (size_t i = 0; i < processes.size(); ++i) {
            TiXmlElement* node = process_list::element("process2", processes[i]);
            node->SetAttribute("nr", static_cast<int>(i));
            root->LinkEndChild(node);
        }
    }
    TiXmlDocument document;
    document.LinkEndChild(root);
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    return printer.Str();
}

}  // namespace klndsk

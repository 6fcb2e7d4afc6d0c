// A keyboard shortcut built from its text ("Control+A", or "Control+K,Control+D" for a chord sequence).
#include "zimra/CKeyTrigger.h"

#include <utility>

#include "MessageText.h"
#include "zimra/Create.h"

namespace zimra {

CKeyTrigger::CKeyTrigger(const String& id, const String& sequence, IBase* keepAlive, bool owns, Method method)
    : id(id) {
    combinations.reserve(10);
    const std::string text = detail::utf8Of(sequence);
    if (!text.empty()) {
        size_t start = 0;
        while (true) {
            const size_t comma = text.find(',', start);
            const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            combinations.push_back(create<CKeyCombination>(fromUTF8(piece)));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    if (keepAlive || method) {
        handlers = new HandlerData{keepAlive, owns, std::move(method), nullptr};
        if (owns && keepAlive)
            keepAlive->addRef();
    }
}

CKeyTrigger::~CKeyTrigger() {
    destroyHandlers();
}

void CKeyTrigger::destroyHandlers() {
    while (HandlerData* entry = handlers) {
        handlers = entry->next;
        if (entry->owns && entry->keepAlive)
            entry->keepAlive->release();
        delete entry;
    }
}

}  // namespace zimra

// Our El Torito boot entry settings.
#include "vexa/CBootEntry.h"

namespace vexa {

CBootEntry* CBootEntry::create(const Settings& settings, IString* identifier) {
    return new CBootEntry(settings, identifier);
}

CBootEntry::CBootEntry(const Settings& settings, IString* identifier)
    : m_settings(settings), m_identifier(CPtr<IString>::retain(identifier)) {}

}  // namespace vexa

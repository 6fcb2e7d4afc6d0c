// Holds TinyXML's process-wide white-space condensing switch at one setting for the time of a parse.
#include "CXmlWhiteSpaceGuard.h"

#include <tinyxml.h>

#include <mutex>

namespace zimra {

namespace {

std::mutex& switchMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

CXmlWhiteSpaceGuard::CXmlWhiteSpaceGuard(bool condense) {
    switchMutex().lock();
    previous = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(condense);
}

CXmlWhiteSpaceGuard::~CXmlWhiteSpaceGuard() {
    TiXmlBase::SetCondenseWhiteSpace(previous);
    switchMutex().unlock();
}

}  // namespace zimra

// Holds TinyXML's process-wide white-space condensing switch at one setting for the time of a parse.
#pragma once

namespace zimra {

// Every TinyXML parse of the framework runs under one of these: they share one mutex, so two threads
// parsing with different settings never see each other's, and the previous setting comes back after.
class CXmlWhiteSpaceGuard {
public:
    explicit CXmlWhiteSpaceGuard(bool condense);
    ~CXmlWhiteSpaceGuard();
    CXmlWhiteSpaceGuard(const CXmlWhiteSpaceGuard&) = delete;
    CXmlWhiteSpaceGuard& operator=(const CXmlWhiteSpaceGuard&) = delete;

private:
    bool previous;
};

}  // namespace zimra

// The media framework's collecting log.
#include "quzo2/common/CLogManager.h"

#include "zimra/CScopedLock.h"
#include "zimra/CStringOutStream.h"
#include "zimra/CStringTokenizerEnum.h"
#include "zimra/CXmlDocument.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"

namespace quzo2::common {

namespace {

// A deep copy with attributes, so that the caller may go on changing its element.
zimra::P<zimra::CXmlNode> logManagerCopyOf(zimra::CXmlNode& node) {
    zimra::P<zimra::CXmlNode> copy = zimra::create<zimra::CXmlNode>(nullptr, node.getType(), node.getName());
    for (const zimra::P<zimra::CXmlProperty>& property : node.propertyList())
        copy->setProperty(property->getName(), property->getValue());
    for (const zimra::P<zimra::CXmlNode>& child : node.childNodes())
        copy->addChild(logManagerCopyOf(*child));
    return copy;
}

}  // namespace

CLogManager::CLogManager(const zimra::String& component)
    : component(component),
      mutex(zimra::createMutex()),
      root(zimra::create<zimra::CXmlNode>(nullptr, zimra::CXmlNode::kElement, component)) {}

CLogManager::~CLogManager() = default;

void CLogManager::setLogLevel(int32_t newLevel) {
    zimra::CScopedLock lock(mutex);
    level = newLevel;
}

int32_t CLogManager::getLogLevel() {
    zimra::CScopedLock lock(mutex);
    return level;
}

zimra::P<zimra::CXmlNode> CLogManager::addEntry(int32_t entryLevel) {
    zimra::P<zimra::CXmlNode> entry = root->addChild(zimra::CXmlNode::kElement, "logentry");
    entry->setProperty("level", entryLevel);
    return entry;
}

void CLogManager::logXml(int32_t entryLevel, const zimra::P<zimra::CXmlNode>& element) {
    zimra::CScopedLock lock(mutex);
    if (entryLevel > level || !element)
        return;
    addEntry(entryLevel)->addChild(logManagerCopyOf(*element));
}

void CLogManager::logText(int32_t entryLevel, const zimra::String& message) {
    zimra::CScopedLock lock(mutex);
    if (entryLevel > level)
        return;
    addEntry(entryLevel)->setText(message);
}

void CLogManager::logException(int32_t entryLevel, const zimra::CException& exception) {
    logText(entryLevel, exception.getMessage());
}

void CLogManager::logLines(int32_t entryLevel, const zimra::String& text) {
    zimra::CStringTokenizerEnum lines(text, u'\n');
    while (lines.hasMoreTokens())
        logText(entryLevel, lines.nextToken());
}

zimra::String CLogManager::getLogText() {
    zimra::CScopedLock lock(mutex);
    zimra::CXmlDocument document("utf-8", "1.0");
    document.setRoot(logManagerCopyOf(*root));
    zimra::P<zimra::CStringOutStream> out = zimra::create<zimra::CStringOutStream>();
    document.save(out);
    return out->getString();
}

void CLogManager::clearLog() {
    zimra::CScopedLock lock(mutex);
    root = zimra::create<zimra::CXmlNode>(nullptr, zimra::CXmlNode::kElement, component);
}

int32_t CLogManager::getEntryCount() {
    zimra::CScopedLock lock(mutex);
    return static_cast<int32_t>(root->childNodes().size());
}

}  // namespace quzo2::common

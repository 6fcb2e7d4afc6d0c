// Binding the engine beside the test program, and small helpers the engine tests share.
#include "EngineTestSupport.h"

#include "vexa/TextCodec.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CKnownFolders.h"
#include "zimra/posix/CRegistry.h"
#include "zimra/posix/CRegistryKey.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace enginetest {

std::string programFolder() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    const std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(0, path.find_last_of('/'));
}

klndsk::CEngineBinding& engine() {
    static klndsk::CEngineBinding* binding = [] {
        auto* made = new klndsk::CEngineBinding;
        made->load(programFolder(), [](const std::u16string& text, std::int32_t) {
            ADD_FAILURE() << "binding failed: " << vexa::text::toUtf8(text);
        });
        return made;
    }();
    return *binding;
}

CRecordingTarget::CRecordingTarget(std::vector<std::uint32_t> stringMessages, std::vector<std::uint32_t> doubleMessages)
    : m_strings(std::move(stringMessages)), m_doubles(std::move(doubleMessages)) {}

bool CRecordingTarget::postMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    Post post{message, wParam, lParam, {}};
    if (std::find(m_strings.begin(), m_strings.end(), message) != m_strings.end()) {
        auto* text = reinterpret_cast<vexa::IString*>(lParam);
        post.text = std::u16string(text->text16(), static_cast<std::size_t>(text->length()));
        text->Release();
        post.lParam = 0;
    } else if (std::find(m_doubles.begin(), m_doubles.end(), message) != m_doubles.end()) {
        delete reinterpret_cast<double*>(lParam);
        post.lParam = 0;
    }
    std::lock_guard guard(m_lock);
    m_posts.push_back(std::move(post));
    return true;
}

std::vector<CRecordingTarget::Post> CRecordingTarget::posts() {
    std::lock_guard guard(m_lock);
    return m_posts;
}

std::vector<std::u16string> CRecordingTarget::texts(std::uint32_t message) {
    std::vector<std::u16string> found;
    for (const Post& post : posts())
        if (post.message == message)
            found.push_back(post.text);
    return found;
}

std::vector<std::intptr_t> CRecordingTarget::values(std::uint32_t message) {
    std::vector<std::intptr_t> found;
    for (const Post& post : posts())
        if (post.message == message)
            found.push_back(post.lParam);
    return found;
}

void CRecordingTarget::clear() {
    std::lock_guard guard(m_lock);
    m_posts.clear();
}

Job::Job()
    : manager(engine().createManager()), discTypes(engine()), texts(manager.get(), &discTypes),
      window({1793, 1797}, {1827}) {
    discTypes.cacheDiscCapacities();
    klndsk::FeedbackHost host;
    host.messageXml = [](std::int32_t id, vexa::IProperties* record) {
        return engine().functions().getXMLFromMessageID(id, record);
    };
    host.addXmlText = [this](const std::string& xml) {
        std::lock_guard guard(reportLock);
        reportXml.push_back(xml);
        return xml.rfind("<error", 0) == 0;
    };
    feedback = new klndsk::CFeedback_Impl(manager.get(), &texts, host);
    feedback->setStatusWindow(&window, 1793, 1797, 1800, 1816, 1795, 1815, 1827);
    feedback->setProgressWindow(&window, 1794);
    manager->setFeedback(feedback, nullptr);
}

Job::~Job() {
    manager->setFeedback(nullptr, nullptr);
    feedback->setStatusWindow(nullptr, 0, 0, 0, 0, 0, 0, 0);
    feedback->setProgressWindow(nullptr, 0);
    feedback->Release();
}

std::string utf8(vexa::IString* text) {
    return text ? vexa::text::toUtf8(std::u16string_view(text->text16(), static_cast<std::size_t>(text->length()))) : std::string();
}

vexa::CPtr<vexa::IString> engineString(vexa::IManager* manager, const std::string& utf8Text) {
    const std::u16string wide = vexa::text::fromUtf8(utf8Text);
    return vexa::CPtr<vexa::IString>::adopt(manager->createString16(wide.c_str(), static_cast<std::int32_t>(wide.size())));
}

namespace {
zimra::P<zimra::posix::CRegistryKey> recorderKey() {
    using namespace zimra::posix;
    auto hive = CRegistry::openBaseKey(RegistryBaseKey::CurrentUser, true);
    return hive->getRootKey()->createKey(zimra::fromUTF8("Software\\Corvane\\vexa\\VirtualRecorder"));
}
}  // namespace

void setRecorderFault(const std::string& fault) {
    auto key = recorderKey();
    if (fault.empty())
        key->deleteValue(zimra::fromUTF8("Fault"));
    else
        key->setValue(zimra::fromUTF8("Fault"), zimra::posix::CRegistryValue::fromString(zimra::fromUTF8(fault)));
}

void setRecorderDiscType(std::uint32_t discType) {
    recorderKey()->setValue(zimra::fromUTF8("DiscType"), zimra::posix::CRegistryValue::fromDWord(discType));
}

std::filesystem::path mediumImage() {
    return std::filesystem::path(zimra::posix::CKnownFolders::baseFolder("XDG_DATA_HOME", ".local/share")) /
           "kilnworks27/vexa/medium.img";
}

}  // namespace enginetest

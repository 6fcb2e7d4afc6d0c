// Binding the engine beside the test program, and small helpers the engine tests share.
#pragma once

#include "klndsk/CEngineBinding.h"
#include "klndsk/CEngineDiscTypes.h"
#include "klndsk/CEngineMessageTexts.h"
#include "klndsk/CFeedback_Impl.h"
#include "vexa/CPtr.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace enginetest {

// The folder of the running test program, where the build puts libvexa.so.
std::string programFolder();

// The engine bound once for the whole test program.
klndsk::CEngineBinding& engine();

// A window that keeps what is posted to it, owning the posted strings and numbers.
class CRecordingTarget : public klndsk::IMessageTarget {
public:
    struct Post {
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        std::u16string text;  // for posts of engine strings
    };
    // `stringMessages` carry engine strings, `doubleMessages` heap doubles.
    CRecordingTarget(std::vector<std::uint32_t> stringMessages, std::vector<std::uint32_t> doubleMessages = {});
    bool postMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::vector<Post> posts();
    std::vector<std::u16string> texts(std::uint32_t message);
    std::vector<std::intptr_t> values(std::uint32_t message);
    void clear();

private:
    std::vector<std::uint32_t> m_strings;
    std::vector<std::uint32_t> m_doubles;
    std::mutex m_lock;
    std::vector<Post> m_posts;
};

// Everything a job needs: manager, texts and the feedback object with a recording window.
struct Job {
    Job();
    ~Job();
    vexa::CPtr<vexa::IManager> manager;
    klndsk::CEngineDiscTypes discTypes;
    klndsk::CEngineMessageTexts texts;
    CRecordingTarget window;
    klndsk::CFeedback_Impl* feedback = nullptr;
    std::vector<std::string> reportXml;
    std::mutex reportLock;
};

std::string utf8(vexa::IString* text);
vexa::CPtr<vexa::IString> engineString(vexa::IManager* manager, const std::string& utf8Text);
// Sets or removes (empty) the virtual recorder's "Fault" setting, and its "DiscType".
void setRecorderFault(const std::string& fault);
void setRecorderDiscType(std::uint32_t discType);
// The medium's image file of the current test's user.
std::filesystem::path mediumImage();

}  // namespace enginetest

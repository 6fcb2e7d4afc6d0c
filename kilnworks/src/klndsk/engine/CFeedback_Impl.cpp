// The application's feedback object.
#include "klndsk/CFeedback_Impl.h"

#include "klndsk/CEngineDiscTypes.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/TextCodec.h"

#include <chrono>
#include <pthread.h>

namespace klndsk {

namespace feedback {
constexpr std::uint32_t kThrottleMs = 333;
constexpr std::uint32_t kPerformanceMs = 60000;

bool isPhase(std::int32_t id) {
    switch (id) {
    case 37: case 38: case 39: case 41: case 65: case 66: case 73: case 74: case 75: case -43: case -65: case -66:
        return true;
    default: return false;
    }
}

std::uint64_t currentThread() { return static_cast<std::uint64_t>(::pthread_self()); }

std::u16string text16(vexa::IString* text) {
    return text ? std::u16string(text->text16(), static_cast<std::size_t>(text->length())) : std::u16string();
}
}  // namespace feedback

std::uint32_t CFeedback_Impl::now() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

CFeedback_Impl::CFeedback_Impl(vexa::IManager* manager, CEngineMessageTexts* texts, FeedbackHost host)
    : m_manager(vexa::CPtr<vexa::IManager>::retain(manager)), m_texts(texts), m_host(std::move(host)) {
    m_lastPump = m_lastPerformance = m_lastProgress = m_lastBuffer = now();
}

CFeedback_Impl::~CFeedback_Impl() = default;

std::uint32_t CFeedback_Impl::AddRef() { return static_cast<std::uint32_t>(m_refCount.fetch_add(1) + 1); }

std::uint32_t CFeedback_Impl::Release() {
    const std::int32_t count = m_refCount.fetch_sub(1) - 1;
    if (count <= 0) {
        delete this;
        return 0;
    }
    return static_cast<std::uint32_t>(count);
}

bool CFeedback_Impl::QueryInterface(vexa::InterfaceId id, void** out) {
    if (id == vexa::iid::Interface || id == vexa::iid::Feedback) {
        AddRef();
        *out = static_cast<vexa::IFeedback*>(this);
        return true;
    }
    return false;
}

void CFeedback_Impl::post(const Target& target, std::uintptr_t wParam, vexa::IString* string) {
    std::lock_guard guard(m_postLock);
    if (target.window && target.message && string &&
        target.window->postMessage(target.message, wParam, reinterpret_cast<std::intptr_t>(string)))
        return;
    if (string)
        string->Release();
}

void CFeedback_Impl::postValue(const Target& target, std::uintptr_t wParam, std::intptr_t lParam) {
    std::lock_guard guard(m_postLock);
    if (target.window && target.message)
        target.window->postMessage(target.message, wParam, lParam);
}

bool CFeedback_Impl::onMessage(std::intptr_t, std::int32_t context, std::intptr_t, std::int32_t id, vexa::IProperties* record) {
    {
        std::lock_guard guard(m_lock);
        if (!m_enabled)
            return true;
    }
    bool errorEntry = false;
    if (id != 0 && m_host.messageXml) {
        auto xml = vexa::CPtr<vexa::IString>::adopt(m_host.messageXml(id, record));
        if (xml && m_host.addXmlText)
            errorEntry = m_host.addXmlText(xml->text8());
    }
    if (feedback::isPhase(id))
        postValue(m_phase, 0, id);
    const bool error = m_manager && m_manager->isErrorMessage(id);
    const bool classified = error || (m_manager && (m_manager->isStatusMessage(id) || m_manager->isNoteMessage(id)));
    if (!classified) {
        if (id == 0 || !m_texts)
            return true;
        std::lock_guard guard(m_lock);
        vexa::IString* line = m_texts->MessageRecordText(id, record);
        if (id == 59 || id == 67) {
            if (line)
                line->Release();
            return true;
        }
        post(m_debugText, 0, line);
        return true;
    }
    if (id >= 46 && id <= 49)
        return true;
    if (id == -64) {
        std::lock_guard guard(m_lock);
        m_errorFlag = true;
        if (m_host.getProblemId)
            m_problemNumbers.insert(m_host.getProblemId(0, -64, nullptr));
    }
    std::lock_guard guard(m_lock);
    vexa::IString* text = m_texts ? m_texts->EngineMessageText(id, record) : nullptr;
    vexa::IString* line = m_texts ? m_texts->MessageRecordText(id, record) : nullptr;
    std::u16string errorText = text ? feedback::text16(text) + u"\n" : std::u16string();
    post(m_debugText, 0, line);
    if (text) {
        const bool excluded = id == -27 || id == -41 || id == -50 || id == -51 || id == 42 || id == 53;
        if (!excluded) {
            text->AddRef();
            post(m_text, 0, text);
        }
    }
    if (record) {
        if (auto fileName = vexa::CPtr<vexa::IString>::adopt(vexa::getString(record, "FILENAME"))) {
            if (text)
                errorText += localizeText("CFeedback.FileName", u"Filename:") + feedback::text16(fileName.get());
            post(m_text, 0, fileName.share());
        }
        std::int32_t lastError = 0;
        if (record->getInt32("LASTERROR", &lastError)) {
            const std::u16string system = CEngineMessageTexts::SystemErrorText(lastError);
            if (!system.empty()) {
                if (text)
                    errorText += u"\n" + system + u"\n";
                if (m_manager)
                    post(m_text, 0, m_manager->createString16(system.c_str(), static_cast<std::int32_t>(system.size())));
            }
        }
    }
    const bool excludedError = id == -27 || id == -50 || id == -51 || id == -52 || id == -53;
    if (!excludedError && error) {
        const std::int32_t problem = m_host.getProblemId ? m_host.getProblemId(context, id, record) : -1;
        if (problem != -1)
            m_problemNumbers.insert(problem);
        (void)errorEntry;
        if (m_lastErrorCode == 0 && !errorText.empty()) {
            m_lastErrorCode = id;
            m_lastErrorText = errorText;
            m_lastErrorProperties = vexa::CPtr<vexa::IProperties>::retain(record);
            m_lastErrorContext = context;
        }
    }
    if (text)
        text->Release();
    return true;
}

void CFeedback_Impl::pumpIfDue() {
    std::lock_guard guard(m_postLock);
    if (!m_pumpThread || feedback::currentThread() != m_pumpThread)
        return;
    const std::uint32_t current = now();
    if (current - m_lastPump <= m_pumpInterval)
        return;
    m_lastPump = current;
    if (m_host.pumpMessages)
        m_host.pumpMessages();
}

bool CFeedback_Impl::onProgress(std::intptr_t, std::int32_t kind, std::int32_t percent) {
    pumpIfDue();
    const std::uint32_t current = now();
    if (percent < 99)
        m_nearDone = false;
    if (current - m_lastProgress <= feedback::kThrottleMs && !(percent >= 99 && !m_nearDone))
        return true;
    switch (kind) {
    case 1: case 2: case 3: case 5: case 8: case 25:
        postValue(m_progress, static_cast<std::uintptr_t>(kind), percent);
        m_fraction = percent / 100.0;
        m_state = (kind == 2 || kind == 3 || kind == 5) ? 1 : 2;
        if (m_host.showProgress)
            m_host.showProgress(m_state, m_fraction);
        break;
    case 9: case 26: case 27:
        m_state = 2;
        m_fraction = percent / 100.0;
        if (m_host.showProgress)
            m_host.showProgress(2, m_fraction);
        postValue(m_phaseProgress, static_cast<std::uintptr_t>(kind), percent);
        break;
    case 7:
        if (m_host.showProgress)
            m_host.showProgress(1, 0.0);
        m_fraction = percent / 100.0;
        m_state = 1;
        postValue(m_kind7Progress, 7, percent);
        break;
    default: break;
    }
    m_lastProgress = current;
    if (percent >= 99)
        m_nearDone = true;
    return true;
}

bool CFeedback_Impl::onBufferStatus(std::intptr_t, std::int32_t kind, std::int32_t value) {
    const std::uint32_t current = now();
    if (current - m_lastBuffer <= feedback::kThrottleMs)
        return true;
    if (kind == 0)
        postValue(m_buffer, 0, value);
    m_lastBuffer = current;
    return true;
}

bool CFeedback_Impl::isAbortRequested(std::intptr_t, std::int32_t kind) {
    pumpIfDue();
    if (m_abortWrite && (kind == 1 || kind == 3))
        return true;
    switch (kind) {
    case 3: return m_abortPrepare1;
    case 6: case 7: case 24: return m_abortPrepare2;
    case 2: return m_abortVerify;
    case 8: return m_abortPrepare3;
    default: return false;
    }
}

bool CFeedback_Impl::onPerformance(std::intptr_t, std::int32_t kind, double speed) {
    if (kind == 0)
        m_writeAverage = speed * 0.1 + m_writeAverage * 0.9;
    else if (kind == 1)
        m_readAverage = speed * 0.1 + m_readAverage * 0.9;
    const std::uint32_t current = now();
    if (current - m_lastPerformance > feedback::kPerformanceMs) {
        std::lock_guard guard(m_lock);
        postValue(m_speed, 1, static_cast<std::intptr_t>(m_readAverage));
        postValue(m_speed, 0, static_cast<std::intptr_t>(m_writeAverage));
        m_lastPerformance = current;
        if (m_host.addPerformance)
            m_host.addPerformance(m_readAverage, m_writeAverage);
    }
    return true;
}

void CFeedback_Impl::setMessagePump(std::uint64_t threadId, std::uint32_t intervalMs) {
    std::lock_guard guard(m_postLock);
    m_pumpThread = threadId;
    m_pumpInterval = intervalMs;
}

void CFeedback_Impl::enableMessages() {
    std::lock_guard guard(m_lock);
    m_enabled = true;
}

void CFeedback_Impl::disableMessages() {
    std::lock_guard guard(m_lock);
    m_enabled = false;
}

void CFeedback_Impl::setStatusWindow(IMessageTarget* window, std::uint32_t text, std::uint32_t debugText,
                                     std::uint32_t speed, std::uint32_t phaseProgress, std::uint32_t buffer,
                                     std::uint32_t phase, std::uint32_t remainingTime) {
    std::lock_guard guard(m_postLock);
    if (!window)
        text = debugText = speed = phaseProgress = buffer = phase = remainingTime = 0;
    m_statusWindow = window;
    m_text = {window, text};
    m_debugText = {window, debugText};
    m_speed = {window, speed};
    m_phaseProgress = {window, phaseProgress};
    m_buffer = {window, buffer};
    m_phase = {window, phase};
    m_remainingTime = {window, remainingTime};
}

void CFeedback_Impl::setKind7ProgressWindow(IMessageTarget* window, std::uint32_t message) {
    std::lock_guard guard(m_postLock);
    m_kind7Progress = window && message ? Target{window, message} : Target{};
}

void CFeedback_Impl::setProgressWindow(IMessageTarget* window, std::uint32_t message) {
    std::lock_guard guard(m_postLock);
    m_progress = window && message ? Target{window, message} : Target{};
}

std::int32_t CFeedback_Impl::getLastErrorCode() {
    std::lock_guard guard(m_lock);
    return m_lastErrorCode;
}

std::u16string CFeedback_Impl::getLastErrorText() {
    std::lock_guard guard(m_lock);
    return m_lastErrorText;
}

vexa::IProperties* CFeedback_Impl::getLastErrorProperties() {
    std::lock_guard guard(m_lock);
    return m_lastErrorProperties.share();
}

std::int32_t CFeedback_Impl::getLastErrorContext() {
    std::lock_guard guard(m_lock);
    return m_lastErrorContext;
}

std::set<std::int32_t> CFeedback_Impl::getProblemNumbers() {
    std::lock_guard guard(m_lock);
    return m_problemNumbers;
}

void CFeedback_Impl::resetLastError() {
    std::lock_guard guard(m_lock);
    m_lastErrorCode = 0;
    m_lastErrorProperties.reset();
    m_lastErrorContext = -1;
    m_lastErrorText.clear();
    m_problemNumbers.clear();
}

void CFeedback_Impl::clearErrorFlag() {
    std::lock_guard guard(m_lock);
    m_errorFlag = false;
}

bool CFeedback_Impl::hasErrorFlag() {
    std::lock_guard guard(m_lock);
    return m_errorFlag;
}

void CFeedback_Impl::clearReservedFlag() { m_reservedFlag = false; }

bool CFeedback_Impl::hasReservedFlag() { return m_reservedFlag; }

void CFeedback_Impl::postRemainingTime(double seconds) {
    std::lock_guard guard(m_postLock);
    if (!m_remainingTime.window || !m_remainingTime.message)
        return;
    auto* value = new double(seconds);
    if (!m_remainingTime.window->postMessage(m_remainingTime.message, 0, reinterpret_cast<std::intptr_t>(value)))
        delete value;
}

void CFeedback_Impl::resetProgress() {
    m_fraction = 0;
    if (m_host.showProgress)
        m_host.showProgress(m_state, 0.0);
}

void CFeedback_Impl::postStatusText(const std::u16string& text) {
    if (!m_manager)
        return;
    post(m_text, 0, m_manager->createString16(text.c_str(), static_cast<std::int32_t>(text.size())));
}

}  // namespace klndsk

// The application's feedback object: the engine reports every job to it on the engine's threads, and
// it turns the reports into messages posted to the registered pages, the session report and the
// progress displays, keeping the first error of a job.
#pragma once

#include "klndsk/CEngineMessageTexts.h"
#include "vexa/CPtr.h"
#include "vexa/IFeedback.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace klndsk {

// A window that receives posted messages; the receiver owns what lParam points to.
struct IMessageTarget {
    virtual ~IMessageTarget() = default;
    // Never blocks on the receiver; false when the message could not be queued.
    virtual bool postMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

// What the feedback object needs of the rest of the program; every hook may be empty.
struct FeedbackHost {
    // Appends an engine message's XML to the session report; answers whether its root is "error".
    std::function<bool(const std::string& xmlUtf8)> addXmlText;
    // Appends the "performance" element with the read and write averages.
    std::function<void(double read, double write)> addPerformance;
    // The troubleshooting problem number of an error, -1 when none.
    std::function<std::int32_t(std::int32_t context, std::int32_t id, vexa::IProperties* record)> getProblemId;
    // The outside progress displays (taskbar button, progress window): state 1 or 2 and the fraction.
    std::function<void(std::int32_t state, double fraction)> showProgress;
    // Dispatches the pending window messages of the calling thread.
    std::function<void()> pumpMessages;
    // Makes the XML of a message (the engine's VEXA_GetXMLFromMessageID).
    std::function<vexa::IString*(std::int32_t id, vexa::IProperties* record)> messageXml;
};

class CFeedback_Impl : public vexa::IFeedback {
public:
    CFeedback_Impl(vexa::IManager* manager, CEngineMessageTexts* texts, FeedbackHost host = {});

    // vexa::IInterface with an atomic count.
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    bool QueryInterface(vexa::InterfaceId id, void** out) override;

    // vexa::IFeedback
    bool onMessage(std::intptr_t reserved1, std::int32_t context, std::intptr_t reserved2, std::int32_t id,
                   vexa::IProperties* record) override;
    bool onProgress(std::intptr_t reserved, std::int32_t kind, std::int32_t percent) override;
    bool onBufferStatus(std::intptr_t reserved, std::int32_t kind, std::int32_t value) override;
    bool isAbortRequested(std::intptr_t reserved, std::int32_t kind) override;
    bool onPerformance(std::intptr_t reserved, std::int32_t kind, double speed) override;

    // The program's side.
    virtual void setMessagePump(std::uint64_t threadId, std::uint32_t intervalMs);
    virtual void enableMessages();
    virtual void disableMessages();
    // The seven ids in the order text, debug text, speed, phase progress, buffer, phase, remaining time.
    virtual void setStatusWindow(IMessageTarget* window, std::uint32_t text, std::uint32_t debugText, std::uint32_t speed,
                                 std::uint32_t phaseProgress, std::uint32_t buffer, std::uint32_t phase,
                                 std::uint32_t remainingTime);
    virtual void setKind7ProgressWindow(IMessageTarget* window, std::uint32_t message);
    virtual void setProgressWindow(IMessageTarget* window, std::uint32_t message);
    virtual void setAbortWrite(bool value) { m_abortWrite = value; }
    virtual void setAbortPrepare1(bool value) { m_abortPrepare1 = value; }
    virtual void setAbortPrepare2(bool value) { m_abortPrepare2 = value; }
    virtual void setAbortVerify(bool value) { m_abortVerify = value; }
    virtual void setAbortPrepare3(bool value) { m_abortPrepare3 = value; }
    virtual std::int32_t getLastErrorCode();
    virtual std::u16string getLastErrorText();
    virtual vexa::IProperties* getLastErrorProperties();
    virtual std::int32_t getLastErrorContext();
    virtual std::set<std::int32_t> getProblemNumbers();
    virtual void resetLastError();
    virtual void clearErrorFlag();
    virtual bool hasErrorFlag();
    virtual void clearReservedFlag();
    virtual bool hasReservedFlag();
    virtual double getWriteSpeedAverage() { return m_writeAverage; }
    virtual double getReadSpeedAverage() { return m_readAverage; }
    // Posts a heap double (seconds) that the receiver frees.
    virtual void postRemainingTime(double seconds);

    void pumpIfDue();
    void resetProgress();
    // Posts an engine string of the text with the text message.
    void postStatusText(const std::u16string& text);
    double progressFraction() const { return m_fraction; }
    std::int32_t progressState() const { return m_state; }

    // Milliseconds of a monotonic clock, wrapping at 32 bits like the timer the throttles compare.
    static std::uint32_t now();

protected:
    virtual ~CFeedback_Impl();

private:
    struct Target {
        IMessageTarget* window = nullptr;
        std::uint32_t message = 0;
    };
    // Posts under the mutex; releases `string` when nothing could be posted.
    void post(const Target& target, std::uintptr_t wParam, vexa::IString* string);
    void postValue(const Target& target, std::uintptr_t wParam, std::intptr_t lParam);

    std::atomic<std::int32_t> m_refCount{1};
    vexa::CPtr<vexa::IManager> m_manager;
    CEngineMessageTexts* m_texts;
    FeedbackHost m_host;

    std::recursive_mutex m_lock;      // enabled, the recorded error, the speed report
    std::recursive_mutex m_postLock;  // the window registrations and every post
    bool m_enabled = true;
    IMessageTarget* m_statusWindow = nullptr;
    Target m_text, m_debugText, m_speed, m_phaseProgress, m_buffer, m_phase, m_remainingTime;
    Target m_kind7Progress;
    Target m_progress;
    std::uint32_t m_pumpInterval = 0;
    std::uint32_t m_lastPump;
    std::uint64_t m_pumpThread = 0;
    bool m_errorFlag = false;
    bool m_reservedFlag = false;
    std::int32_t m_lastErrorCode = 0;
    std::u16string m_lastErrorText;
    vexa::CPtr<vexa::IProperties> m_lastErrorProperties;
    std::int32_t m_lastErrorContext = -1;
    std::set<std::int32_t> m_problemNumbers;
    std::uint32_t m_lastPerformance;
    bool m_nearDone = false;
    std::atomic<bool> m_abortWrite{false}, m_abortPrepare1{false}, m_abortPrepare2{false}, m_abortVerify{false},
        m_abortPrepare3{false};
    std::uint32_t m_lastProgress;
    std::uint32_t m_lastBuffer;
    double m_writeAverage = 0;
    double m_readAverage = 0;
    double m_fraction = 0;
    std::int32_t m_state = 1;
};

}  // namespace klndsk

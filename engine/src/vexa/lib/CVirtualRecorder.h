// The always-present virtual recorder: a drive whose medium is an image file in the user's data folder.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IRecorder.h"

#include <mutex>
#include <string>
#include <vector>

namespace vexa::lib {

// The medium's state as the state file keeps it beside the image.
struct MediumState {
    struct Session {
        std::int64_t start = 0;
        std::int64_t blocks = 0;
    };
    std::int32_t discType = 5;
    bool finalized = false;
    // A state file that could not be read: the medium counts as complete and unknown.
    bool damaged = false;
    std::vector<Session> sessions;

    std::int32_t state() const;
    std::int64_t usedBlocks() const;
    // Where the next session starts.
    std::int64_t nextWritableBlock() const;
};

// The image file ("medium.img") and its state file ("medium.state") in one folder. Every change
// of the state replaces the state file through a synced temporary file, so a failed or cut-short
// write leaves the last good state.
class CMediumStore {
public:
    explicit CMediumStore(std::string folder);

    const std::string& imagePath() const { return m_image; }
    // The state; a missing file is a blank medium of the configured type.
    MediumState load(std::int32_t blankType);
    // Empty on success, else what went wrong.
    std::string save(const MediumState& state);
    // A blank medium: removes the image and writes a blank state.
    std::string erase(std::int32_t discType);

private:
    std::string m_folder;
    std::string m_image;
    std::string m_state;
};

class CVirtualRecorder final : public CThreadSafeInterface_Impl<IRecorder, iid::Recorder> {
public:
    static constexpr const char* kDrivePath = "vexa:virtual-recorder";
    static constexpr const char* kDeviceName = "Kiln Virtual Recorder";
    static constexpr std::int8_t kHostAdapter = 100;
    static constexpr std::int8_t kTargetId = 0;

    // Answered with the object itself, so that the engine's writer can reach the medium store.
    static constexpr InterfaceId kPrivateId = -200;

    // The recorder of the medium kept in `folder`; empty: the engine's folder in the user's data
    // folder as it is at each use.
    static CVirtualRecorder* create(const std::string& folder);

    bool QueryInterface(InterfaceId id, void** out) override;

    bool getInformation(DeviceInfo* out) override;
    bool getDiscTypeInfo(std::int32_t discType, DiscTypeInfo* out) override;
    IDiscInfo* getMedium() override;
    IDiscInfo* reloadMedium(std::int32_t flags) override;
    bool eject() override { return true; }
    bool closeTray() override { return true; }
    bool lockTray(bool) override { return true; }
    bool isWriter() override { return true; }

    CMediumStore store() const;
    // Serialises writers of the medium.
    std::mutex& lock() { return m_lock; }

private:
    explicit CVirtualRecorder(const std::string& folder) : m_folder(folder) {}
    ~CVirtualRecorder() override = default;

    std::string m_folder;
    std::mutex m_lock;
};

// A snapshot of the medium: what a recorder answers with getMedium.
class CVirtualMedium final : public CThreadSafeInterface_Impl<IDiscInfo, iid::DiscInfo> {
public:
    CVirtualMedium(MediumState state, std::string imagePath) : m_state(std::move(state)), m_image(std::move(imagePath)) {}

    std::int32_t getDiscType() override { return m_state.discType; }
    std::int32_t getState() override { return m_state.state(); }
    std::int32_t getSessionCount() override { return static_cast<std::int32_t>(m_state.sessions.size()); }
    std::int64_t getCapacityBlocks() override;
    std::int64_t getUsedBlocks() override { return m_state.usedBlocks(); }
    std::int64_t getFreeBlocks() override;
    bool isErasable() override;
    IEnum* enumerateWriteSpeeds() override;
    ISession* getLastSession() override;
    IReadStream* openReadStream() override;

    const MediumState& state() const { return m_state; }

private:
    ~CVirtualMedium() override = default;

    MediumState m_state;
    std::string m_image;
};

}  // namespace vexa::lib

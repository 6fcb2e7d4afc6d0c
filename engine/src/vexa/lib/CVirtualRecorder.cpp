// The virtual recorder and its medium.
#include "CVirtualRecorder.h"

#include "CObjectEnum.h"
#include "DiscCapacities.h"
#include "EngineSettings.h"
#include "vexa/CFileReadStream.h"
#include "vexa/CImageSession.h"
#include "vexa/DiscTypes.h"
#include "vexa/EngineRoot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vexa::lib {

namespace virtualrecorder {
// Sessions start on a 16-block boundary, as the ISO 9660 volume descriptors of a session expect.
constexpr std::int64_t kSessionAlignment = 16;

class CWriteSpeed final : public CInterface_Impl<IWriteSpeedDescriptor, iid::WriteSpeedDescriptor> {
public:
    explicit CWriteSpeed(double kbs) : m_kbs(kbs) {}
    double getSpeedKBs() override { return m_kbs; }

private:
    ~CWriteSpeed() override = default;
    double m_kbs;
};

void copyText(std::uint8_t* at, std::size_t room, const char* text) {
    std::strncpy(reinterpret_cast<char*>(at), text, room - 1);
}

std::string writeFileSynced(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return "cannot write '" + temporary + "': " + std::strerror(errno);
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return "cannot write '" + temporary + "': " + why;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return "cannot write '" + temporary + "': " + why;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return "cannot replace '" + path + "': " + why;
    }
    return {};
}
}  // namespace virtualrecorder

std::int32_t MediumState::state() const {
    if (damaged || finalized)
        return mediumstate::Complete;
    return sessions.empty() ? mediumstate::Blank : mediumstate::Appendable;
}

std::int64_t MediumState::usedBlocks() const {
    return sessions.empty() ? 0 : sessions.back().start + sessions.back().blocks;
}

std::int64_t MediumState::nextWritableBlock() const {
    const std::int64_t used = usedBlocks();
    const std::int64_t a = virtualrecorder::kSessionAlignment;
    return (used + a - 1) / a * a;
}

CMediumStore::CMediumStore(std::string folder) : m_folder(std::move(folder)) {
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder.push_back('/');
    m_image = m_folder + "medium.img";
    m_state = m_folder + "medium.state";
}

MediumState CMediumStore::load(std::int32_t blankType) {
    MediumState state;
    state.discType = blankType;
    std::ifstream in(m_state);
    if (!in)
        return state;
    // "vexa-medium 1", then "disctype N", "finalized 0|1" and "session START BLOCKS" lines.
    std::string line;
    bool header = false;
    bool typed = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "vexa-medium") {
            int version = 0;
            header = static_cast<bool>(words >> version) && version == 1;
        } else if (key == "disctype") {
            typed = static_cast<bool>(words >> state.discType) && IsWritableDiscType(state.discType);
        } else if (key == "finalized") {
            int value = 0;
            words >> value;
            state.finalized = value != 0;
        } else if (key == "session") {
            MediumState::Session session;
            if (!(words >> session.start >> session.blocks) || session.start < state.usedBlocks() || session.blocks <= 0)
                state.damaged = true;
            else
                state.sessions.push_back(session);
        } else if (!key.empty()) {
            state.damaged = true;
        }
    }
    if (!header || !typed) {
        state.damaged = true;
        if (!typed)
            state.discType = blankType;
    }
    return state;
}

std::string CMediumStore::save(const MediumState& state) {
    std::ostringstream out;
    out << "vexa-medium 1\n"
        << "disctype " << state.discType << "\n"
        << "finalized " << (state.finalized ? 1 : 0) << "\n";
    for (const auto& session : state.sessions)
        out << "session " << session.start << " " << session.blocks << "\n";
    return virtualrecorder::writeFileSynced(m_state, out.str());
}

std::string CMediumStore::erase(std::int32_t discType) {
    MediumState blank;
    blank.discType = discType;
    if (std::string failure = save(blank); !failure.empty())
        return failure;
    if (::unlink(m_image.c_str()) != 0 && errno != ENOENT)
        return "cannot remove '" + m_image + "': " + std::strerror(errno);
    return {};
}

CVirtualRecorder* CVirtualRecorder::create(const std::string& folder) { return new CVirtualRecorder(folder); }

bool CVirtualRecorder::QueryInterface(InterfaceId id, void** out) {
    if (id == kPrivateId) {
        AddRef();
        *out = this;
        return true;
    }
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

bool CVirtualRecorder::getInformation(DeviceInfo* out) {
    if (!out)
        return false;
    std::memset(out->bytes, 0, sizeof out->bytes);
    out->bytes[0] = static_cast<std::uint8_t>(sizeof out->bytes & 0xFF);
    out->bytes[1] = static_cast<std::uint8_t>(sizeof out->bytes >> 8);
    std::memcpy(out->bytes + DeviceInfo::kVendor, "KILNWRKS", 8);
    std::memcpy(out->bytes + DeviceInfo::kProduct, "VIRTUAL RECORDER", 16);
    std::memcpy(out->bytes + DeviceInfo::kRevision, "1.0 ", 4);
    virtualrecorder::copyText(out->bytes + DeviceInfo::kDeviceName, DeviceInfo::kHostAdapter - DeviceInfo::kDeviceName,
                              kDeviceName);
    out->bytes[DeviceInfo::kHostAdapter] = static_cast<std::uint8_t>(kHostAdapter);
    out->bytes[DeviceInfo::kTargetId] = static_cast<std::uint8_t>(kTargetId);
    virtualrecorder::copyText(out->bytes + DeviceInfo::kDrivePath, sizeof out->bytes - DeviceInfo::kDrivePath,
                              kDrivePath);
    return true;
}

bool CVirtualRecorder::getDiscTypeInfo(std::int32_t discType, DiscTypeInfo* out) {
    if (!out)
        return false;
    std::memset(out->bytes, 0, sizeof out->bytes);
    if (discType < 0 || discType >= disctype::Count)
        return false;
    // Everything of the four families is read; whatever the engine can write, the recorder writes.
    out->bytes[DiscTypeInfo::kReads] = 1;
    out->bytes[DiscTypeInfo::kWrites] = IsWritableDiscType(discType) ? 1 : 0;
    out->bytes[DiscTypeInfo::kErases] = isDiscTypeErasable(discType) ? 1 : 0;
    out->bytes[DiscTypeInfo::kQuickErase] = out->bytes[DiscTypeInfo::kErases];
    const auto speeds = writeSpeedsKBs(discType);
    const std::uint32_t fastest = speeds.empty() ? 0 : static_cast<std::uint32_t>(speeds.back());
    for (int i = 0; i < 4; ++i)
        out->bytes[DiscTypeInfo::kMaxWriteSpeedKBs + i] = static_cast<std::uint8_t>(fastest >> (8 * i));
    return true;
}

CMediumStore CVirtualRecorder::store() const { return CMediumStore(m_folder.empty() ? engineDataFolder() : m_folder); }

IDiscInfo* CVirtualRecorder::getMedium() {
    const RecorderSettings settings = readRecorderSettings();
    std::lock_guard guard(m_lock);
    CMediumStore medium = store();
    MediumState state = medium.load(settings.discType);
    // A blank medium takes the type the settings ask for; a written one keeps its own.
    if (state.state() == mediumstate::Blank)
        state.discType = settings.discType;
    return new CVirtualMedium(std::move(state), medium.imagePath());
}

IDiscInfo* CVirtualRecorder::reloadMedium(std::int32_t) { return getMedium(); }

std::int64_t CVirtualMedium::getCapacityBlocks() { return mediumCapacityBlocks(m_state.discType); }

std::int64_t CVirtualMedium::getFreeBlocks() {
    if (m_state.state() == mediumstate::Complete)
        return 0;
    const std::int64_t free = getCapacityBlocks() - m_state.nextWritableBlock();
    return free > 0 ? free : 0;
}

bool CVirtualMedium::isErasable() { return isDiscTypeErasable(m_state.discType); }

IEnum* CVirtualMedium::enumerateWriteSpeeds() {
    CObjectEnum::List speeds;
    for (double kbs : writeSpeedsKBs(m_state.discType))
        speeds.push_back(CPtr<IInterface>::adopt(new virtualrecorder::CWriteSpeed(kbs)));
    return CObjectEnum::create(std::move(speeds));
}

IReadStream* CVirtualMedium::openReadStream() {
    if (m_state.sessions.empty() || m_state.damaged)
        return nullptr;
    auto file = CPtr<IReadStream>::adopt(CFileReadStream::open(m_image));
    if (!file)
        return nullptr;
    const std::uint64_t used = static_cast<std::uint64_t>(m_state.usedBlocks()) * 2048;
    if (file->getSize() == used)
        return file.detach();
    // A shorter file is a damaged medium; a longer one ends in the leftovers of a failed write.
    if (file->getSize() < used)
        return nullptr;
    auto manager = CPtr<IEngineManager>::adopt(globalEngineManager());
    return manager ? manager->createSubStream(file.get(), 0, used, nullptr) : nullptr;
}

ISession* CVirtualMedium::getLastSession() {
    auto medium = CPtr<IReadStream>::adopt(openReadStream());
    if (!medium)
        return nullptr;
    return CImageSession::create(medium.get(), m_state.sessions.back().start, true);
}

}  // namespace vexa::lib

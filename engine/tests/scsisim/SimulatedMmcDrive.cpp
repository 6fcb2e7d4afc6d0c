// The simulated MMC recorder: answers the MMC commands the drive layer sends, with the medium's state.
#include "SimulatedMmcDrive.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace scsisim {

namespace simdrive_cpp {

std::uint32_t BE16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) << 8 | p[1]; }
std::uint32_t BE24(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) << 16 | BE16(p + 1); }
std::uint32_t BE32(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) << 24 | BE24(p + 1); }
void Put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    v[at] = static_cast<std::uint8_t>(x >> 8);
    v[at + 1] = static_cast<std::uint8_t>(x);
}
void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    v[at] = static_cast<std::uint8_t>(x >> 24);
    v[at + 1] = static_cast<std::uint8_t>(x >> 16);
    v[at + 2] = static_cast<std::uint8_t>(x >> 8);
    v[at + 3] = static_cast<std::uint8_t>(x);
}
// Absolute MSF of a block address.
void PutMsf(std::vector<std::uint8_t>& v, std::size_t at, std::int32_t lba) {
    std::int32_t n = lba + 150;
    v[at] = static_cast<std::uint8_t>(n / 4500);
    v[at + 1] = static_cast<std::uint8_t>((n / 75) % 60);
    v[at + 2] = static_cast<std::uint8_t>(n % 75);
}
std::int32_t MsfToLba(const std::uint8_t* p) { return p[0] * 4500 + p[1] * 75 + p[2] - 150; }

const std::vector<std::uint16_t> kAllProfiles = {
    profile::CdRom,   profile::CdR,        profile::CdRw,           profile::DvdRom,    profile::DvdR,
    profile::DvdRam,  profile::DvdRwRestricted, profile::DvdRwSequential, profile::DvdRDl, profile::DvdRDlJump,
    profile::DvdPlusRw, profile::DvdPlusR, profile::DvdPlusRDl,     profile::BdRom,     profile::BdR,
    profile::BdRRandom, profile::BdRe,     profile::HdDvdRom,       profile::HdDvdR,    profile::HdDvdRam};

}  // namespace simdrive_cpp

using namespace simdrive_cpp;

SimulatedMmcDrive::SimulatedMmcDrive() : SimulatedMmcDrive(Options{}) {}

SimulatedMmcDrive::SimulatedMmcDrive(Options options) : m_options(std::move(options)) {
    if (m_options.profiles.empty())
        m_options.profiles = kAllProfiles;
    if (!m_options.backingFile.empty())
        m_fd = ::open(m_options.backingFile.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_page05.assign(52, 0);
    m_page05[0] = 0x05;
    m_page05[1] = 0x32;
    m_page05[2] = 0x01;  // track at once
    m_page05[4] = 0x08;  // mode 1
    m_page05[14] = 0x00;
    m_page05[15] = 150;
    m_page1D.assign(12, 0);
    m_page1D[0] = 0x1D;
    m_page1D[1] = 0x0A;
}

SimulatedMmcDrive::~SimulatedMmcDrive() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SimulatedMmcDrive::IsCd() const { return m_profile >= profile::CdRom && m_profile <= profile::CdRw; }
bool SimulatedMmcDrive::IsDvd() const {
    return (m_profile >= profile::DvdRom && m_profile <= profile::DvdPlusR) || m_profile == profile::DvdPlusRDl ||
           (m_profile >= profile::HdDvdRom && m_profile <= profile::HdDvdRam);
}
bool SimulatedMmcDrive::IsBd() const { return m_profile >= profile::BdRom && m_profile <= profile::BdRe; }
bool SimulatedMmcDrive::IsRom() const {
    return m_profile == profile::CdRom || m_profile == profile::DvdRom || m_profile == profile::BdRom ||
           m_profile == profile::HdDvdRom || m_profile == profile::DvdRDlJump;
}
bool SimulatedMmcDrive::IsRandomWritable() const {
    return m_profile == profile::DvdRam || m_profile == profile::DvdRwRestricted || m_profile == profile::DvdPlusRw ||
           m_profile == profile::BdRe || m_profile == profile::BdRRandom || m_profile == profile::HdDvdRam;
}
bool SimulatedMmcDrive::IsSequential() const { return HasMedium() && !IsRom() && !IsRandomWritable(); }
bool SimulatedMmcDrive::IsErasable() const {
    return m_profile == profile::CdRw || m_profile == profile::DvdRwSequential ||
           m_profile == profile::DvdRwRestricted || m_profile == profile::DvdPlusRw || m_profile == profile::BdRe ||
           m_profile == profile::DvdRam || m_profile == profile::HdDvdRam;
}
bool SimulatedMmcDrive::IsFormattable() const {
    return m_profile == profile::DvdPlusRw || m_profile == profile::BdRe || m_profile == profile::DvdRam ||
           m_profile == profile::DvdRwSequential || m_profile == profile::DvdRwRestricted ||
           m_profile == profile::HdDvdRam;
}

std::uint32_t SimulatedMmcDrive::SpeedUnit() const { return IsBd() ? 4496 : IsDvd() ? 1385 : 176; }

std::vector<std::uint32_t> SimulatedMmcDrive::Speeds() const {
    if (!m_writeSpeeds.empty())
        return m_writeSpeeds;
    std::uint32_t unit = SpeedUnit();
    std::vector<int> factors = IsBd() ? std::vector<int>{6, 4, 2} : IsDvd() ? std::vector<int>{16, 8, 4}
                                                                             : std::vector<int>{48, 40, 32, 24, 16};
    std::vector<std::uint32_t> speeds;
    for (int factor : factors)
        speeds.push_back(unit * static_cast<std::uint32_t>(factor));
    return speeds;
}

void SimulatedMmcDrive::InsertMedium(std::uint16_t currentProfile, std::int64_t capacityBlocks) {
    m_profile = currentProfile;
    m_tracks.clear();
    m_sessionClosed.clear();
    m_finalized = false;
    m_cueSheet.clear();
    m_saoNext.reset();
    m_longOperation.reset();
    m_trayOpen = false;
    m_memory.clear();
    if (m_fd >= 0 && ::ftruncate(m_fd, 0) != 0) {
    }
    if (capacityBlocks <= 0) {
        if (IsCd())
            capacityBlocks = 359849;
        else if (m_profile == profile::DvdRDl || m_profile == profile::DvdPlusRDl || m_profile == profile::DvdRDlJump)
            capacityBlocks = 4171712;
        else if (IsBd())
            capacityBlocks = 12219392;
        else
            capacityBlocks = 2298496;
    }
    m_capacity = capacityBlocks;
    m_formatted = m_profile == profile::DvdRam || m_profile == profile::DvdRwRestricted ||
                  m_profile == profile::BdRe || m_profile == profile::HdDvdRam || m_profile == profile::DvdPlusRw;
    m_bookType = m_profile == profile::DvdRam             ? 1
                 : m_profile == profile::DvdR             ? 2
                 : m_profile == profile::DvdRwSequential  ? 3
                 : m_profile == profile::DvdRwRestricted  ? 3
                 : m_profile == profile::DvdPlusRw        ? 9
                 : m_profile == profile::DvdPlusR         ? 10
                 : m_profile == profile::DvdPlusRDl       ? 14
                                                          : 0;
    if (IsSequential())
        StartInvisibleTrack(0);
}

void SimulatedMmcDrive::RemoveMedium() {
    m_profile = profile::None;
    m_tracks.clear();
    m_sessionClosed.clear();
}

void SimulatedMmcDrive::StartInvisibleTrack(std::int32_t start) {
    if (start >= m_capacity)
        return;
    Track track;
    track.number = m_tracks.empty() ? 1 : m_tracks.back().number + 1;
    track.session = LastSession();
    if (track.session == 0 || SessionClosed(track.session))
        track.session += 1;
    track.start = start;
    track.invisible = true;
    track.size = static_cast<std::int32_t>(m_capacity - start);
    m_tracks.push_back(track);
}

void SimulatedMmcDrive::AddSession(const std::vector<TrackSpec>& specs, bool finalize) {
    // Recorded content replaces a trailing invisible track.
    if (!m_tracks.empty() && m_tracks.back().invisible)
        m_tracks.pop_back();
    int session = LastSession() + 1;
    std::int32_t at = m_tracks.empty() ? 0 : NextSessionStart();
    for (const TrackSpec& spec : specs) {
        Track track;
        track.number = m_tracks.empty() ? 1 : m_tracks.back().number + 1;
        track.session = session;
        at += (m_tracks.empty() || track.session != m_tracks.back().session) ? 0 : spec.pregap;
        track.start = at;
        track.size = spec.length;
        track.recorded = spec.length;
        track.closed = true;
        track.control = spec.audio ? 0x00 : 0x04;
        track.dataMode = spec.dataMode;
        track.pregap = spec.pregap;
        m_tracks.push_back(track);
        at += spec.length;
    }
    m_sessionClosed[session] = true;
    m_finalized = finalize || IsRom();
    if (!m_finalized && IsSequential())
        StartInvisibleTrack(NextSessionStart());
}

int SimulatedMmcDrive::LastSession() const { return m_tracks.empty() ? 0 : m_tracks.back().session; }

bool SimulatedMmcDrive::SessionClosed(int session) const {
    auto found = m_sessionClosed.find(session);
    return found != m_sessionClosed.end() && found->second;
}

std::int32_t SimulatedMmcDrive::NextSessionStart() const {
    std::int32_t end = 0;
    for (const Track& track : m_tracks)
        if (!track.invisible)
            end = std::max(end, track.End());
    if (end == 0)
        return 0;
    return IsCd() ? end + 11250 : (end + 15) / 16 * 16;
}

SimulatedMmcDrive::Track* SimulatedMmcDrive::OpenTrack() {
    for (Track& track : m_tracks)
        if (!track.closed && (track.reserved || track.recorded > 0))
            return &track;
    for (Track& track : m_tracks)
        if (track.invisible)
            return &track;
    return nullptr;
}

SimulatedMmcDrive::Track* SimulatedMmcDrive::TrackAt(std::int32_t lba) {
    for (Track& track : m_tracks)
        if (lba >= track.start && lba < track.start + std::max(track.size, track.recorded))
            return &track;
    return nullptr;
}

SimulatedMmcDrive::Track* SimulatedMmcDrive::TrackNumbered(int number) {
    for (Track& track : m_tracks)
        if (track.number == number)
            return &track;
    return nullptr;
}

int SimulatedMmcDrive::DiscStatus() const {
    if (!HasMedium())
        return 0;
    if (IsRandomWritable())
        return m_formatted ? 3 : 0;
    bool anyRecorded = std::any_of(m_tracks.begin(), m_tracks.end(),
                                   [](const Track& t) { return !t.invisible || t.recorded > 0; });
    if (!anyRecorded)
        return IsRom() ? 2 : 0;
    return m_finalized ? 2 : 1;
}

int SimulatedMmcDrive::SessionCount() const { return LastSession(); }

void SimulatedMmcDrive::CloseTrack(Track& track) {
    if (track.closed)
        return;
    if (track.invisible) {
        if (track.recorded == 0)
            return;
        track.invisible = false;
        track.size = track.recorded;
        track.closed = true;
        std::int32_t next = track.start + track.size;
        if (!IsCd())
            next = (next + 15) / 16 * 16;
        StartInvisibleTrack(next);
        return;
    }
    track.closed = true;
    if (!track.reserved)
        track.size = track.recorded;
}

void SimulatedMmcDrive::CloseSession(bool finalize) {
    bool multiSession = (m_page05[3] >> 6) == 3;
    int session = LastSession();
    if (!m_tracks.empty() && m_tracks.back().invisible && m_tracks.back().recorded == 0)
        m_tracks.pop_back();
    for (Track& track : m_tracks)
        if (!track.closed) {
            track.invisible = false;
            track.closed = true;
            if (!track.reserved)
                track.size = track.recorded;
        }
    if (session == 0)
        return;
    m_sessionClosed[session] = true;
    m_finalized = finalize || (IsCd() || m_profile == profile::DvdR || m_profile == profile::DvdRwSequential
                                   ? !multiSession
                                   : false);
    if (!m_finalized)
        StartInvisibleTrack(NextSessionStart());
}

std::uint32_t SimulatedMmcDrive::WriteBlockSize(std::int32_t lba) const {
    if (!IsCd())
        return 2048;
    if (m_saoNext) {
        // Session at once: the data form of the cue sheet entry in force at the address.
        std::uint8_t form = 0;
        for (std::size_t at = 0; at + 8 <= m_cueSheet.size(); at += 8) {
            if (m_cueSheet[at + 1] == 0 || m_cueSheet[at + 1] == 0xAA)
                continue;
            if (MsfToLba(m_cueSheet.data() + at + 5) <= lba)
                form = m_cueSheet[at + 3];
        }
        if ((form & 0x0F) == 0x01)
            return 2352;
        switch (form & 0xF0) {
        case 0x00:
            return 2352;
        case 0x10:
            return 2048;
        default:
            return 2336;
        }
    }
    switch (m_page05[4] & 0x0F) {
    case 0:
        return 2352;
    case 1:
        return 2368;
    case 2:
    case 3:
        return 2448;
    case 8:
    case 10:
        return 2048;
    case 9:
    case 13:
        return 2336;
    case 11:
        return 2056;
    case 12:
        return 2324;
    default:
        return 2048;
    }
}

void SimulatedMmcDrive::Store(std::int32_t lba, const std::uint8_t* bytes, std::uint32_t length) {
    std::int64_t slot = SlotOf(lba);
    if (slot < 0)
        return;
    length = std::min(length, SlotSize());
    if (m_fd >= 0) {
        std::vector<std::uint8_t> block(SlotSize(), 0);
        std::memcpy(block.data(), bytes, length);
        if (::pwrite(m_fd, block.data(), block.size(), slot * SlotSize()) < 0) {
        }
        return;
    }
    std::vector<std::uint8_t>& block = m_memory[slot];
    block.assign(SlotSize(), 0);
    std::memcpy(block.data(), bytes, length);
}

std::vector<std::uint8_t> SimulatedMmcDrive::Load(std::int32_t lba) {
    std::vector<std::uint8_t> block(SlotSize(), 0);
    std::int64_t slot = SlotOf(lba);
    if (slot < 0)
        return block;
    if (m_fd >= 0) {
        if (::pread(m_fd, block.data(), block.size(), slot * SlotSize()) < 0)
            std::fill(block.begin(), block.end(), 0);
        return block;
    }
    auto found = m_memory.find(slot);
    if (found != m_memory.end())
        block = found->second;
    return block;
}

void SimulatedMmcDrive::SetBlockData(std::int32_t lba, const std::vector<std::uint8_t>& bytes) {
    Store(lba, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::vector<std::uint8_t> SimulatedMmcDrive::StoredBlock(std::int32_t lba) { return Load(lba); }

void SimulatedMmcDrive::InjectSense(int opcode, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq, int count,
                                    int progress) {
    m_injections.push_back({opcode, key, asc, ascq, count, progress});
}

void SimulatedMmcDrive::StartLongOperation(std::uint8_t asc, std::uint8_t ascq, std::function<void()> finish) {
    if (m_options.longOperationPolls <= 0) {
        finish();
        return;
    }
    LongOperation operation;
    operation.remaining = m_options.longOperationPolls;
    operation.total = m_options.longOperationPolls;
    operation.asc = asc;
    operation.ascq = ascq;
    operation.finish = std::move(finish);
    m_longOperation = std::move(operation);
}

CommandResult SimulatedMmcDrive::Fail(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq, int progress) {
    CommandResult result = CommandResult::Check(key, asc, ascq, progress);
    std::copy(result.sense.begin(), result.sense.end(), m_lastSense.begin());
    return result;
}

CommandResult SimulatedMmcDrive::Reply(std::uint8_t* data, std::uint32_t length,
                                       const std::vector<std::uint8_t>& reply) {
    std::uint32_t delivered = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(reply.size()));
    if (data && delivered)
        std::memcpy(data, reply.data(), delivered);
    return CommandResult::Good(delivered);
}

CommandResult SimulatedMmcDrive::Execute(const std::uint8_t* cdb, int cdbLength, DataDirection direction,
                                         std::uint8_t* data, std::uint32_t length) {
    commandLog.emplace_back(cdb, cdb + cdbLength);
    std::uint8_t opcode = cdb[0];
    for (auto it = m_injections.begin(); it != m_injections.end(); ++it) {
        if (it->opcode >= 0 && it->opcode != opcode)
            continue;
        Injection injection = *it;
        if (--it->count <= 0)
            m_injections.erase(it);
        return Fail(injection.key, injection.asc, injection.ascq, injection.progress);
    }
    bool passesAttention = opcode == 0x12 || opcode == 0x03 || opcode == 0x46;
    if (m_unitAttention && !passesAttention) {
        m_unitAttention = false;
        return Fail(0x06, 0x28, 0x00);
    }
    if (m_longOperation && !passesAttention && opcode != 0x00) {
        const LongOperation& operation = *m_longOperation;
        int progress = (operation.total - operation.remaining) * 65536 / operation.total;
        return Fail(0x02, operation.asc, operation.ascq, progress);
    }
    const std::uint8_t* out = direction == DataDirection::Out ? data : nullptr;
    std::uint8_t* in = direction == DataDirection::In ? data : nullptr;
    std::uint32_t inLength = direction == DataDirection::In ? length : 0;
    std::uint32_t outLength = direction == DataDirection::Out ? length : 0;
    bool needsMedium = !(opcode == 0x12 || opcode == 0x03 || opcode == 0x46 || opcode == 0x1B || opcode == 0x1E ||
                         opcode == 0x5A || opcode == 0x1A || opcode == 0x15 || opcode == 0x55 || opcode == 0xBB ||
                         opcode == 0xB6 || opcode == 0x00 || opcode == 0xAC || opcode == 0x01 || opcode == 0x5C);
    if (needsMedium && !HasMedium())
        return Fail(0x02, 0x3A, m_trayOpen ? 0x02 : 0x01);
    switch (opcode) {
    case 0x00:
        return TestUnitReady();
    case 0x01:
        return CommandResult::Good();
    case 0x03:
        return RequestSense(cdb, in, inLength);
    case 0x04:
        return FormatUnit(cdb, out, outLength);
    case 0x08: {
        // READ(6) as READ(10) of the same blocks.
        std::uint8_t ten[10] = {0x28, 0, 0, static_cast<std::uint8_t>(cdb[1] & 0x1F), cdb[2], cdb[3], 0, 0, cdb[4], 0};
        if (cdb[4] == 0)
            ten[7] = 1;
        return Read10(ten, in, inLength);
    }
    case 0x12:
        return Inquiry(cdb, in, inLength);
    case 0x15:
    case 0x55:
        return ModeSelect(cdb, cdbLength, out, outLength);
    case 0x1A:
    case 0x5A:
        return ModeSense(cdb, cdbLength, in, inLength);
    case 0x1B:
        return StartStopUnit(cdb);
    case 0x1E:
        return PreventAllow(cdb);
    case 0x23:
        return ReadFormatCapacities(cdb, in, inLength);
    case 0x25:
        return ReadCapacity(in, inLength);
    case 0x28:
        return Read10(cdb, in, inLength);
    case 0x2A:
    case 0x2E:
        return Write(cdb, out, outLength);
    case 0x35:
        return SynchronizeCache(cdb);
    case 0x42:
        return ReadSubChannel(cdb, in, inLength);
    case 0x43:
        return ReadToc(cdb, in, inLength);
    case 0x45:
        return PlayAudio(cdb);
    case 0x46:
        return GetConfiguration(cdb, in, inLength);
    case 0x4B:
        m_playing = false;
        return CommandResult::Good();
    case 0x51:
        return ReadDiscInformation(cdb, in, inLength);
    case 0x52:
        return ReadTrackInformation(cdb, in, inLength);
    case 0x53:
        return ReserveTrack(cdb);
    case 0x54:
        if (cdb[1] & 0x01)
            ++m_opcCount;
        return CommandResult::Good();
    case 0x5B:
        return CloseTrackSession(cdb);
    case 0x5C:
        return ReadBufferCapacity(in, inLength);
    case 0x5D:
        return SendCueSheet(cdb, out, outLength);
    case 0xA1:
        return Blank(cdb);
    case 0xAC:
        return GetPerformance(cdb, in, inLength);
    case 0xAD:
        return ReadDiscStructure(cdb, in, inLength);
    case 0xB6:
        return SetStreaming(cdb, out, outLength);
    case 0xBB:
        return SetCdSpeed(cdb);
    case 0xBE:
        return ReadCd(cdb, in, inLength);
    case 0xBF:
        return CommandResult::Good();
    default:
        return Fail(0x05, 0x20, 0x00);
    }
}

CommandResult SimulatedMmcDrive::Inquiry(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length) {
    std::vector<std::uint8_t> reply(96, 0);
    reply[0] = 0x05;
    reply[1] = 0x80;
    reply[2] = 0x05;
    reply[3] = 0x32;
    reply[4] = 91;
    auto put = [&](std::size_t at, const std::string& text, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            reply[at + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
    };
    put(8, m_options.vendor, 8);
    put(16, m_options.product, 16);
    put(32, m_options.revision, 4);
    std::uint32_t allocation = BE16(cdb + 3);
    return Reply(data, std::min(length, allocation), reply);
}

CommandResult SimulatedMmcDrive::TestUnitReady() {
    if (m_longOperation) {
        LongOperation& operation = *m_longOperation;
        if (--operation.remaining <= 0) {
            auto finish = std::move(operation.finish);
            m_longOperation.reset();
            if (finish)
                finish();
            return CommandResult::Good();
        }
        int progress = (operation.total - operation.remaining) * 65536 / operation.total;
        return Fail(0x02, operation.asc, operation.ascq, progress);
    }
    if (!HasMedium())
        return Fail(0x02, 0x3A, m_trayOpen ? 0x02 : 0x01);
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::RequestSense(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length) {
    std::vector<std::uint8_t> reply(18, 0);
    if (m_longOperation) {
        const LongOperation& operation = *m_longOperation;
        int progress = (operation.total - operation.remaining) * 65536 / operation.total;
        CommandResult sense = CommandResult::Check(0x02, operation.asc, operation.ascq, progress);
        std::copy(sense.sense.begin(), sense.sense.begin() + 18, reply.begin());
    } else {
        std::copy(m_lastSense.begin(), m_lastSense.begin() + 18, reply.begin());
        if (reply[0] == 0) {
            reply[0] = 0x70;
            reply[7] = 10;
        }
        m_lastSense.fill(0);
    }
    return Reply(data, std::min<std::uint32_t>(length, cdb[4]), reply);
}

void SimulatedMmcDrive::AppendFeatures(std::vector<std::uint8_t>& out, int requestType, std::uint16_t start) const {
    auto has = [&](std::uint16_t p) {
        return std::find(m_options.profiles.begin(), m_options.profiles.end(), p) != m_options.profiles.end();
    };
    bool medium = HasMedium();
    auto current = [&](std::initializer_list<std::uint16_t> profiles) {
        return medium && std::find(profiles.begin(), profiles.end(), m_profile) != profiles.end();
    };
    struct Feature {
        std::uint16_t code;
        bool supported;
        bool isCurrent;
        std::vector<std::uint8_t> body;
    };
    std::vector<Feature> features;
    std::vector<std::uint8_t> profileList;
    for (std::uint16_t p : m_options.profiles) {
        profileList.push_back(static_cast<std::uint8_t>(p >> 8));
        profileList.push_back(static_cast<std::uint8_t>(p));
        profileList.push_back(medium && p == m_profile ? 1 : 0);
        profileList.push_back(0);
    }
    features.push_back({0x0000, true, true, profileList});
    features.push_back({0x0001, true, true, {0, 0, 0, 2, 1, 0, 0, 0}});
    features.push_back({0x0002, true, true, {0, 0, 0, 0}});
    features.push_back({0x0003, true, true, {0x29, 0, 0, 0}});
    features.push_back({0x0010, true, medium, {0, 0, 8, 0, 0, 1, 0, 0}});
    bool cd = has(profile::CdRom), dvd = has(profile::DvdRom), bd = has(profile::BdRom);
    features.push_back({0x001D, cd, medium && IsCd(), {}});
    features.push_back({0x001E, cd, medium && IsCd(), {0, 0, 0, 0}});
    features.push_back({0x001F, dvd, medium && IsDvd(), {0, 0, 0, 0}});
    features.push_back({0x0020, has(profile::DvdRam) || has(profile::BdRe) || has(profile::DvdPlusRw),
                        medium && IsRandomWritable() && m_formatted, std::vector<std::uint8_t>(12, 0)});
    features.push_back({0x0021, has(profile::CdR) || has(profile::DvdR),
                        current({profile::CdR, profile::CdRw, profile::DvdR, profile::DvdRwSequential,
                                 profile::DvdRDl}),
                        {0, 0x01, 0, 0}});
    features.push_back({0x0023, has(profile::DvdPlusRw) || has(profile::BdRe), medium && IsFormattable(),
                        {0, 0, 0, 0}});
    features.push_back({0x0026, has(profile::DvdRwRestricted), current({profile::DvdRwRestricted}), {}});
    features.push_back({0x002A, has(profile::DvdPlusRw), current({profile::DvdPlusRw}), {1, 0, 0, 0}});
    features.push_back({0x002B, has(profile::DvdPlusR), current({profile::DvdPlusR, profile::DvdPlusRDl}),
                        {1, 0, 0, 0}});
    features.push_back({0x002D, has(profile::CdR), current({profile::CdR, profile::CdRw}), {0x46, 0, 0, 0}});
    features.push_back({0x002E, has(profile::CdR), current({profile::CdR, profile::CdRw}), {0x7E, 0, 0, 0}});
    features.push_back({0x002F, has(profile::DvdR),
                        current({profile::DvdR, profile::DvdRwSequential, profile::DvdRDl}), {0x46, 0, 0, 0}});
    features.push_back({0x0037, has(profile::CdRw), current({profile::CdRw}), {0, 0xFF, 0, 0}});
    features.push_back({0x0040, bd, medium && IsBd(), std::vector<std::uint8_t>(28, 0)});
    features.push_back({0x0041, has(profile::BdR), current({profile::BdR, profile::BdRRandom, profile::BdRe}),
                        std::vector<std::uint8_t>(28, 0)});
    for (const Feature& feature : features) {
        if (!feature.supported)
            continue;
        if (requestType == 2 ? feature.code != start : feature.code < start)
            continue;
        if (requestType == 1 && !feature.isCurrent)
            continue;
        out.push_back(static_cast<std::uint8_t>(feature.code >> 8));
        out.push_back(static_cast<std::uint8_t>(feature.code));
        out.push_back(static_cast<std::uint8_t>((feature.isCurrent ? 1 : 0) | 0x02 | (feature.code == 0 ? 0 : 0x04)));
        out.push_back(static_cast<std::uint8_t>(feature.body.size()));
        out.insert(out.end(), feature.body.begin(), feature.body.end());
    }
}

CommandResult SimulatedMmcDrive::GetConfiguration(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length) {
    if (!m_options.supportsGetConfiguration)
        return Fail(0x05, 0x20, 0x00);
    std::vector<std::uint8_t> reply(8, 0);
    std::uint16_t current = HasMedium() ? m_profile : 0;
    if (m_reportedProfile && HasMedium())
        current = *m_reportedProfile;
    Put16(reply, 6, current);
    AppendFeatures(reply, cdb[1] & 0x03, static_cast<std::uint16_t>(BE16(cdb + 2)));
    Put32(reply, 0, static_cast<std::uint32_t>(reply.size() - 4));
    return Reply(data, std::min<std::uint32_t>(length, BE16(cdb + 7)), reply);
}

CommandResult SimulatedMmcDrive::ReadDiscInformation(const std::uint8_t* cdb, std::uint8_t* data,
                                                     std::uint32_t length) {
    std::vector<std::uint8_t> reply(34, 0);
    Put16(reply, 0, 32);
    int status = DiscStatus();
    int lastState = status == 0 ? 0 : status == 1 ? (SessionClosed(LastSession()) ? 0 : 1) : 3;
    reply[2] = static_cast<std::uint8_t>((IsErasable() ? 0x10 : 0) | (lastState << 2) | status);
    reply[3] = 1;
    int sessions = std::max(SessionCount(), 1);
    reply[4] = static_cast<std::uint8_t>(sessions);
    int firstInLast = 0, lastInLast = 0;
    for (const Track& track : m_tracks)
        if (track.session == sessions) {
            if (firstInLast == 0)
                firstInLast = track.number;
            lastInLast = track.number;
        }
    if (firstInLast == 0)
        firstInLast = lastInLast = 1;
    reply[5] = static_cast<std::uint8_t>(firstInLast);
    reply[6] = static_cast<std::uint8_t>(lastInLast);
    reply[7] = 0x20;
    reply[8] = m_discTypeByte;
    if (IsCd()) {
        if (status == 2) {
            std::fill(reply.begin() + 16, reply.begin() + 24, 0xFF);
        } else {
            PutMsf(reply, 17, NextSessionStart() - 11250 > 0 ? NextSessionStart() - 4500 : -150);
            PutMsf(reply, 21, static_cast<std::int32_t>(m_capacity));
        }
    }
    reply[33] = m_opcTables;
    return Reply(data, std::min<std::uint32_t>(length, BE16(cdb + 7)), reply);
}

CommandResult SimulatedMmcDrive::ReadTrackInformation(const std::uint8_t* cdb, std::uint8_t* data,
                                                      std::uint32_t length) {
    std::uint32_t address = BE32(cdb + 2);
    Track* track = nullptr;
    Track random;
    if (IsRandomWritable() || (IsRom() && m_tracks.empty())) {
        random.number = 1;
        random.session = 1;
        random.start = 0;
        random.size = static_cast<std::int32_t>(m_capacity);
        random.recorded = random.size;
        random.closed = true;
        track = &random;
    } else {
        switch (cdb[1] & 0x03) {
        case 0:
            track = TrackAt(static_cast<std::int32_t>(address));
            break;
        case 1:
            track = address == 0xFF ? (m_tracks.empty() || !m_tracks.back().invisible ? nullptr : &m_tracks.back())
                                    : TrackNumbered(static_cast<int>(address));
            break;
        default:
            for (Track& t : m_tracks)
                if (t.session == static_cast<int>(address)) {
                    track = &t;
                    break;
                }
            break;
        }
    }
    if (!track)
        return Fail(0x05, 0x24, 0x00);
    std::vector<std::uint8_t> reply(48, 0);
    Put16(reply, 0, 46);
    reply[2] = static_cast<std::uint8_t>(track->number);
    reply[3] = static_cast<std::uint8_t>(track->session);
    reply[5] = track->control;
    bool blank = track->recorded == 0 && !IsRandomWritable() && !IsRom();
    reply[6] = static_cast<std::uint8_t>((blank ? 0x40 : 0) | (track->reserved ? 0x80 : 0) |
                                         (track->IsAudio() ? 0x0F : track->dataMode));
    bool writable = !track->closed && !IsRom();
    reply[7] = writable ? 0x01 : 0x00;
    Put32(reply, 8, static_cast<std::uint32_t>(track->start));
    Put32(reply, 12, writable ? static_cast<std::uint32_t>(track->start + track->recorded) : 0);
    std::int32_t size = track->closed || track->reserved ? track->size : track->invisible ? track->size : track->recorded;
    Put32(reply, 16, writable ? static_cast<std::uint32_t>(size - track->recorded) : 0);
    Put32(reply, 24, static_cast<std::uint32_t>(size));
    Put32(reply, 28, track->recorded ? static_cast<std::uint32_t>(track->start + track->recorded - 1) : 0);
    return Reply(data, std::min<std::uint32_t>(length, BE16(cdb + 7)), reply);
}

CommandResult SimulatedMmcDrive::ReadToc(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length) {
    bool msf = (cdb[1] & 0x02) != 0;
    int format = cdb[2] & 0x0F;
    if (format == 0) {
        int legacy = cdb[9] >> 6;
        if (legacy == 1)
            format = 1;
        else if (legacy == 2)
            format = 2;
        else if (legacy == 3)
            return Fail(0x05, 0x24, 0x00);
    }
    std::uint32_t allocation = BE16(cdb + 7);
    std::vector<const Track*> complete;
    for (const Track& track : m_tracks)
        if (track.closed && SessionClosed(track.session))
            complete.push_back(&track);
    if (IsRandomWritable() && m_formatted && complete.empty()) {
        static Track whole;
        whole = Track{};
        whole.number = 1;
        whole.session = 1;
        whole.size = static_cast<std::int32_t>(m_capacity);
        whole.closed = true;
        complete.push_back(&whole);
    }
    std::vector<std::uint8_t> reply(4, 0);
    auto address = [&](std::size_t at, std::int32_t lba) {
        if (msf) {
            reply[at] = 0;
            PutMsf(reply, at + 1, lba);
        } else {
            Put32(reply, at, static_cast<std::uint32_t>(lba));
        }
    };
    if (format == 3) {
        if (!IsCd())
            return Fail(0x05, 0x24, 0x00);
        for (const Track& track : m_tracks) {
            if (track.invisible || SessionClosed(track.session))
                continue;
            std::size_t at = reply.size();
            reply.resize(at + 11, 0);
            reply[at + 1] = static_cast<std::uint8_t>(0x10 | track.control);
            reply[at + 3] = static_cast<std::uint8_t>(track.number);
            PutMsf(reply, at + 4, track.start + track.size);
            PutMsf(reply, at + 8, track.start);
        }
        Put16(reply, 0, static_cast<std::uint32_t>(reply.size() - 2));
        return Reply(data, std::min(length, allocation), reply);
    }
    if (format == 5) {
        reply.insert(reply.end(), m_cdText.begin(), m_cdText.end());
        Put16(reply, 0, static_cast<std::uint32_t>(reply.size() - 2));
        return Reply(data, std::min(length, allocation), reply);
    }
    if (complete.empty())
        return Fail(0x08, 0x00, 0x00);
    int lastSession = complete.back()->session;
    if (format == 0) {
        int from = std::max<int>(cdb[6], 1);
        reply[2] = static_cast<std::uint8_t>(complete.front()->number);
        reply[3] = static_cast<std::uint8_t>(complete.back()->number);
        for (const Track* track : complete) {
            if (track->number < from)
                continue;
            std::size_t at = reply.size();
            reply.resize(at + 8, 0);
            reply[at + 1] = static_cast<std::uint8_t>(0x10 | track->control);
            reply[at + 2] = static_cast<std::uint8_t>(track->number);
            address(at + 4, track->start);
        }
        if (cdb[6] > complete.back()->number && cdb[6] != 0xAA)
            return Fail(0x05, 0x24, 0x00);
        std::size_t at = reply.size();
        reply.resize(at + 8, 0);
        reply[at + 1] = 0x10 | complete.back()->control;
        reply[at + 2] = 0xAA;
        address(at + 4, complete.back()->End());
    } else if (format == 1) {
        reply[2] = 1;
        reply[3] = static_cast<std::uint8_t>(lastSession);
        const Track* first = nullptr;
        for (const Track* track : complete)
            if (track->session == lastSession) {
                first = track;
                break;
            }
        reply.resize(12, 0);
        reply[5] = static_cast<std::uint8_t>(0x10 | first->control);
        reply[6] = static_cast<std::uint8_t>(first->number);
        address(8, first->start);
    } else if (format == 2) {
        reply[2] = 1;
        reply[3] = static_cast<std::uint8_t>(lastSession);
        auto point = [&](int session, std::uint8_t adrControl, std::uint8_t pointValue, std::int32_t pointLba,
                         bool asTrackNumber, int number) {
            std::size_t at = reply.size();
            reply.resize(at + 11, 0);
            reply[at] = static_cast<std::uint8_t>(session);
            reply[at + 1] = adrControl;
            reply[at + 3] = pointValue;
            if (asTrackNumber)
                reply[at + 8] = static_cast<std::uint8_t>(number);
            else
                PutMsf(reply, at + 8, pointLba);
        };
        for (int session = 1; session <= lastSession; ++session) {
            std::vector<const Track*> tracks;
            for (const Track* track : complete)
                if (track->session == session)
                    tracks.push_back(track);
            if (tracks.empty())
                continue;
            std::uint8_t control = static_cast<std::uint8_t>(0x10 | tracks.front()->control);
            point(session, control, 0xA0, 0, true, tracks.front()->number);
            point(session, control, 0xA1, 0, true, tracks.back()->number);
            point(session, control, 0xA2, tracks.back()->End(), false, 0);
            for (const Track* track : tracks)
                point(session, static_cast<std::uint8_t>(0x10 | track->control), static_cast<std::uint8_t>(track->number),
                      track->start, false, 0);
            if (session == lastSession && !m_finalized)
                point(session, 0x50 | control, 0xB0, NextSessionStart(), false, 0);
        }
    }
    Put16(reply, 0, static_cast<std::uint32_t>(reply.size() - 2));
    return Reply(data, std::min(length, allocation), reply);
}

CommandResult SimulatedMmcDrive::ReadCapacity(std::uint8_t* data, std::uint32_t length) {
    std::vector<std::uint8_t> reply(8, 0);
    std::int32_t last = 0;
    if (IsRandomWritable() || IsRom())
        last = static_cast<std::int32_t>(m_capacity) - 1;
    for (const Track& track : m_tracks)
        if (track.recorded > 0)
            last = std::max(last, track.start + track.recorded - 1);
    Put32(reply, 0, static_cast<std::uint32_t>(last));
    Put32(reply, 4, 2048);
    return Reply(data, length, reply);
}

std::vector<std::uint8_t> SimulatedMmcDrive::BuildPage(std::uint8_t code) const {
    switch (code) {
    case 0x01:
        return {0x01, 0x0A, 0x20, 5, 0, 0, 0, 0, 5, 0, 0, 0};
    case 0x05:
        return m_page05;
    case 0x0E: {
        std::vector<std::uint8_t> page = {0x0E, 0x0E, 0x04, 0, 0, 0, 0, 0, 1, m_volume, 2, m_volume, 0, 0, 0, 0};
        return page;
    }
    case 0x1D:
        return m_page1D;
    case 0x2A: {
        std::vector<std::uint32_t> speeds = Speeds();
        std::vector<std::uint8_t> page(32 + 4 * speeds.size(), 0);
        page[0] = 0x2A;
        page[1] = static_cast<std::uint8_t>(page.size() - 2);
        page[2] = 0x3F;
        page[3] = 0x37;
        page[4] = static_cast<std::uint8_t>(m_bufe ? 0x80 : 0x00);
        page[6] = 0x29;
        Put16(page, 30, static_cast<std::uint32_t>(speeds.size()));
        for (std::size_t i = 0; i < speeds.size(); ++i)
            Put16(page, 32 + 4 * i + 2, speeds[i]);
        return page;
    }
    default:
        return {};
    }
}

CommandResult SimulatedMmcDrive::ModeSense(const std::uint8_t* cdb, int cdbLength, std::uint8_t* data,
                                           std::uint32_t length) {
    bool ten = cdbLength == 10;
    bool dbd = (cdb[1] & 0x08) != 0;
    std::uint8_t code = cdb[2] & 0x3F;
    std::uint32_t allocation = ten ? BE16(cdb + 7) : cdb[4];
    std::vector<std::uint8_t> pages;
    if (code == 0x3F) {
        for (std::uint8_t c : {0x01, 0x05, 0x0E, 0x1D, 0x2A}) {
            std::vector<std::uint8_t> page = BuildPage(c);
            pages.insert(pages.end(), page.begin(), page.end());
        }
    } else if (code != 0x00) {
        pages = BuildPage(code);
        if (pages.empty())
            return Fail(0x05, 0x24, 0x00);
    }
    std::vector<std::uint8_t> reply(ten ? 8 : 4, 0);
    std::uint8_t medium = HasMedium() && IsCd() ? 0x00 : 0x00;
    if (!dbd) {
        std::vector<std::uint8_t> descriptor(8, 0);
        descriptor[5] = static_cast<std::uint8_t>(m_blockLength >> 16);
        descriptor[6] = static_cast<std::uint8_t>(m_blockLength >> 8);
        descriptor[7] = static_cast<std::uint8_t>(m_blockLength);
        reply.insert(reply.end(), descriptor.begin(), descriptor.end());
        if (ten)
            reply[7] = 8;
        else
            reply[3] = 8;
    }
    reply.insert(reply.end(), pages.begin(), pages.end());
    if (ten) {
        Put16(reply, 0, static_cast<std::uint32_t>(reply.size() - 2));
        reply[2] = medium;
    } else {
        reply[0] = static_cast<std::uint8_t>(std::min<std::size_t>(reply.size() - 1, 255));
        reply[1] = medium;
    }
    return Reply(data, std::min(length, allocation), reply);
}

CommandResult SimulatedMmcDrive::ModeSelect(const std::uint8_t* cdb, int cdbLength, const std::uint8_t* data,
                                            std::uint32_t length) {
    bool ten = cdbLength == 10;
    std::uint32_t listLength = ten ? BE16(cdb + 7) : cdb[4];
    listLength = std::min(listLength, length);
    std::uint32_t header = ten ? 8 : 4;
    if (!data || listLength < header)
        return listLength == 0 ? CommandResult::Good() : Fail(0x05, 0x1A, 0x00);
    std::uint32_t descriptorLength = ten ? BE16(data + 6) : data[3];
    std::uint32_t at = header;
    if (descriptorLength >= 8 && at + 8 <= listLength) {
        std::uint32_t blockLength = BE24(data + at + 5);
        std::uint8_t density = data[at];
        if (blockLength != 2048 && blockLength != 2352 && blockLength != 2336 && blockLength != 2324 &&
            blockLength != 2340 && blockLength != 2056)
            return Fail(0x05, 0x26, 0x00);
        if (density != 0 && !IsCd())
            return Fail(0x05, 0x26, 0x00);
        m_blockLength = blockLength;
    }
    at += descriptorLength;
    while (at + 2 <= listLength) {
        std::uint8_t code = data[at] & 0x3F;
        std::uint32_t pageLength = data[at + 1] + 2u;
        if (at + pageLength > listLength)
            return Fail(0x05, 0x1A, 0x00);
        const std::uint8_t* page = data + at;
        if (code == 0x05) {
            int writeType = page[2] & 0x0F;
            int blockType = pageLength > 4 ? page[4] & 0x0F : 0;
            bool valid;
            if (IsCd() || !HasMedium())
                valid = writeType == 1 || writeType == 2 || (writeType == 3 && (blockType == 1 || blockType == 3)) ||
                        writeType == 0;
            else
                valid = writeType == 0 || writeType == 2;
            if (!valid)
                return Fail(0x05, 0x26, 0x00);
            std::vector<std::uint8_t> stored(page, page + std::min<std::uint32_t>(pageLength, 52));
            stored.resize(52, 0);
            stored[0] = 0x05;
            stored[1] = 0x32;
            m_page05 = stored;
        } else if (code == 0x1D) {
            m_page1D.assign(page, page + std::min<std::uint32_t>(pageLength, 12));
            m_page1D.resize(12, 0);
        } else if (code == 0x0E) {
            if (pageLength > 9)
                m_volume = page[9];
        } else if (code == 0x01) {
        } else {
            return Fail(0x05, 0x26, 0x00);
        }
        at += pageLength;
    }
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::GetPerformance(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length) {
    std::uint8_t type = cdb[10];
    std::uint32_t most = BE16(cdb + 8);
    std::vector<std::uint8_t> reply(8, 0);
    std::vector<std::uint32_t> speeds = Speeds();
    if (type == 0x00) {
        bool write = (cdb[1] & 0x04) != 0;
        reply[4] = write ? 0x02 : 0x00;
        if (most >= 1) {
            reply.resize(24, 0);
            std::uint32_t top = speeds.empty() ? SpeedUnit() : speeds.front();
            Put32(reply, 8, 0);
            Put32(reply, 12, top / 2);
            Put32(reply, 16, static_cast<std::uint32_t>(std::max<std::int64_t>(m_capacity - 1, 0)));
            Put32(reply, 20, top);
        }
    } else if (type == 0x03) {
        for (std::size_t i = 0; i < speeds.size() && i < most; ++i) {
            std::size_t at = reply.size();
            reply.resize(at + 16, 0);
            reply[at] = 0;
            Put32(reply, at + 4, static_cast<std::uint32_t>(std::max<std::int64_t>(m_capacity - 1, 0)));
            Put32(reply, at + 8, speeds[i]);
            Put32(reply, at + 12, speeds[i]);
        }
    } else {
        return Fail(0x05, 0x24, 0x00);
    }
    Put32(reply, 0, static_cast<std::uint32_t>(reply.size() - 4));
    return Reply(data, length, reply);
}

CommandResult SimulatedMmcDrive::SetCdSpeed(const std::uint8_t* cdb) {
    m_readSpeed = BE16(cdb + 2);
    m_writeSpeed = BE16(cdb + 4);
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::SetStreaming(const std::uint8_t* cdb, const std::uint8_t* data,
                                              std::uint32_t length) {
    std::uint32_t listLength = BE16(cdb + 9);
    if (cdb[8] != 0 || listLength < 28 || length < 28 || !data)
        return Fail(0x05, 0x24, 0x00);
    std::uint32_t readSize = BE32(data + 12), readTime = BE32(data + 16);
    std::uint32_t writeSize = BE32(data + 20), writeTime = BE32(data + 24);
    if (readTime)
        m_readSpeed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(readSize) * 1000 / readTime);
    if (writeTime)
        m_writeSpeed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(writeSize) * 1000 / writeTime);
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::ReserveTrack(const std::uint8_t* cdb) {
    std::uint32_t size = BE32(cdb + 5);
    if (!IsSequential() || m_tracks.empty() || !m_tracks.back().invisible || m_tracks.back().recorded != 0)
        return Fail(0x05, 0x2C, 0x00);
    Track& track = m_tracks.back();
    if (size == 0 || track.start + static_cast<std::int64_t>(size) > m_capacity)
        return Fail(0x05, 0x24, 0x00);
    track.invisible = false;
    track.reserved = true;
    track.size = static_cast<std::int32_t>(size);
    std::int32_t next = track.start + track.size;
    if (!IsCd())
        next = (next + 15) / 16 * 16;
    StartInvisibleTrack(next);
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::SendCueSheet(const std::uint8_t* cdb, const std::uint8_t* data,
                                              std::uint32_t length) {
    std::uint32_t sheetLength = BE24(cdb + 6);
    if (!IsCd() || !IsSequential())
        return Fail(0x05, 0x2C, 0x00);
    if ((m_page05[2] & 0x0F) != 2)
        return Fail(0x05, 0x2C, 0x00);
    if (!data || sheetLength > length || sheetLength < 24 || sheetLength % 8 != 0)
        return Fail(0x05, 0x26, 0x00);
    std::vector<std::uint8_t> sheet(data, data + sheetLength);
    if (sheet[1] != 0 || sheet[sheetLength - 8 + 1] != 0xAA)
        return Fail(0x05, 0x26, 0x00);
    Track* open = OpenTrack();
    if (!open || !open->invisible || open->recorded != 0)
        return Fail(0x05, 0x2C, 0x00);
    std::int32_t sessionStart = open->start;
    m_tracks.pop_back();
    int session = LastSession() + 1;
    std::int32_t leadOut = MsfToLba(sheet.data() + sheetLength - 8 + 5);
    std::vector<Track> added;
    std::int32_t firstAddress = leadOut;
    for (std::size_t at = 8; at + 8 < sheetLength; at += 8) {
        int number = sheet[at + 1];
        int index = sheet[at + 2];
        std::int32_t lba = MsfToLba(sheet.data() + at + 5);
        firstAddress = std::min(firstAddress, lba);
        if (index == 0) {
            Track track;
            track.number = number;
            track.pregap = 0;
            track.start = lba;
            added.push_back(track);
            continue;
        }
        if (index != 1)
            continue;
        if (added.empty() || added.back().number != number) {
            Track track;
            track.number = number;
            added.push_back(track);
        }
        Track& track = added.back();
        track.pregap = track.start && track.start < lba ? lba - track.start : (track.pregap ? track.pregap : 0);
        if (track.start < lba && track.start != 0)
            track.pregap = lba - track.start;
        track.start = lba;
        track.session = session;
        track.control = static_cast<std::uint8_t>(sheet[at] >> 4);
        std::uint8_t form = sheet[at + 3];
        track.dataMode = (form & 0xF0) >= 0x20 ? 2 : 1;
    }
    for (std::size_t i = 0; i < added.size(); ++i) {
        std::int32_t end = i + 1 < added.size() ? added[i + 1].start - added[i + 1].pregap : leadOut;
        added[i].size = end - added[i].start;
        added[i].session = session;
        m_tracks.push_back(added[i]);
    }
    (void)sessionStart;
    m_cueSheet = sheet;
    m_saoNext = firstAddress;
    m_saoEnd = leadOut;
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::Write(const std::uint8_t* cdb, const std::uint8_t* data, std::uint32_t length) {
    std::int32_t lba = static_cast<std::int32_t>(BE32(cdb + 2));
    std::uint32_t count = BE16(cdb + 7);
    if (IsRom())
        return Fail(0x07, 0x27, 0x00);
    if (m_finalized && !IsRandomWritable())
        return Fail(0x05, 0x21, 0x02);
    std::uint32_t blockSize = WriteBlockSize(lba);
    if (static_cast<std::uint64_t>(count) * blockSize != length)
        return Fail(0x05, 0x24, 0x00);
    bool test = IsCd() || m_profile == profile::DvdR || m_profile == profile::DvdRwSequential
                    ? (m_page05[2] & 0x10) != 0
                    : false;
    if (IsRandomWritable()) {
        if (!m_formatted)
            return Fail(0x05, 0x30, 0x05);
        if (lba < 0 || static_cast<std::int64_t>(lba) + count > m_capacity)
            return Fail(0x05, 0x21, 0x00);
        for (std::uint32_t i = 0; i < count; ++i)
            Store(lba + static_cast<std::int32_t>(i), data + i * blockSize, blockSize);
        return CommandResult::Good();
    }
    if (m_saoNext) {
        if (lba != *m_saoNext)
            return Fail(0x05, 0x21, 0x02);
        if (lba + static_cast<std::int32_t>(count) > m_saoEnd)
            return Fail(0x05, 0x21, 0x00);
        if (!test)
            for (std::uint32_t i = 0; i < count; ++i) {
                std::int32_t at = lba + static_cast<std::int32_t>(i);
                Store(at, data + i * blockSize, blockSize);
                if (Track* track = TrackAt(at))
                    track->recorded = std::max(track->recorded, at - track->start + 1);
            }
        *m_saoNext += static_cast<std::int32_t>(count);
        return CommandResult::Good();
    }
    Track* track = OpenTrack();
    if (track && track->reserved && !track->closed && lba != track->start + track->recorded) {
        // A write may go to any reserved track's next writable address.
        for (Track& t : m_tracks)
            if (t.reserved && !t.closed && lba == t.start + t.recorded)
                track = &t;
    }
    if (!track)
        return Fail(0x05, 0x21, 0x02);
    if (lba != track->start + track->recorded)
        return Fail(0x05, 0x21, 0x02);
    std::int32_t room = (track->reserved ? track->size : track->size) - track->recorded;
    if (static_cast<std::int64_t>(count) > room)
        return Fail(0x05, 0x21, 0x00);
    if (test)
        return CommandResult::Good();
    for (std::uint32_t i = 0; i < count; ++i)
        Store(lba + static_cast<std::int32_t>(i), data + i * blockSize, blockSize);
    track->recorded += static_cast<std::int32_t>(count);
    if (IsCd() && track->recorded == static_cast<std::int32_t>(count))
        track->control = blockSize == 2352 ? 0x00 : 0x04;
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::SynchronizeCache(const std::uint8_t* cdb) {
    auto finish = [this] {
        if (m_saoNext && *m_saoNext >= m_saoEnd) {
            m_saoNext.reset();
            CloseSession(false);
        }
    };
    if (cdb[1] & 0x02) {
        StartLongOperation(0x04, 0x07, finish);
        return CommandResult::Good();
    }
    finish();
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::CloseTrackSession(const std::uint8_t* cdb) {
    bool immediate = (cdb[1] & 0x01) != 0;
    int function = cdb[2] & 0x07;
    int number = static_cast<int>(BE16(cdb + 4));
    if (IsRandomWritable() && m_profile != profile::DvdPlusRw)
        return Fail(0x05, 0x2C, 0x00);
    std::function<void()> action;
    if (function == 1) {
        Track* track = TrackNumbered(number);
        if (!track)
            track = OpenTrack();
        if (!track)
            return Fail(0x05, 0x24, 0x00);
        int trackNumber = track->number;
        action = [this, trackNumber] {
            if (Track* t = TrackNumbered(trackNumber))
                CloseTrack(*t);
        };
    } else if (function == 2 || function == 3) {
        action = [this] { CloseSession(false); };
    } else if (function == 5 || function == 6) {
        action = [this] { CloseSession(true); };
    } else {
        return Fail(0x05, 0x24, 0x00);
    }
    if (immediate)
        StartLongOperation(0x04, 0x07, action);
    else
        action();
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::Blank(const std::uint8_t* cdb) {
    if (!IsErasable() || (IsRandomWritable() && m_profile != profile::DvdRwRestricted))
        return Fail(0x05, 0x30, 0x05);
    bool immediate = (cdb[1] & 0x10) != 0;
    ++m_blankCount;
    auto action = [this] {
        std::uint16_t profileAfter = m_profile == profile::DvdRwRestricted ? profile::DvdRwSequential : m_profile;
        std::int64_t capacity = m_capacity;
        InsertMedium(profileAfter, capacity);
    };
    if (immediate)
        StartLongOperation(0x04, 0x07, action);
    else
        action();
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::FormatUnit(const std::uint8_t* cdb, const std::uint8_t* data, std::uint32_t length) {
    if (!IsFormattable())
        return Fail(0x05, 0x30, 0x05);
    if (!(cdb[1] & 0x10) || !data || length < 12)
        return Fail(0x05, 0x24, 0x00);
    bool immediate = (data[1] & 0x02) != 0;
    std::uint8_t type = data[8] >> 2;
    ++m_formatCount;
    auto action = [this, type] {
        if (m_profile == profile::DvdRwSequential && (type == 0x13 || type == 0x15 || type == 0x10))
            m_profile = profile::DvdRwRestricted;
        m_formatted = true;
        m_tracks.clear();
        m_sessionClosed.clear();
        m_finalized = false;
    };
    if (immediate)
        StartLongOperation(0x04, 0x04, action);
    else
        action();
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::ReadFormatCapacities(const std::uint8_t* cdb, std::uint8_t* data,
                                                      std::uint32_t length) {
    std::vector<std::uint8_t> reply(12, 0);
    Put32(reply, 4, static_cast<std::uint32_t>(m_capacity));
    reply[8] = static_cast<std::uint8_t>(!HasMedium() ? 3 : (IsFormattable() && !m_formatted) ? 1 : 2);
    reply[10] = 0x08;
    auto add = [&](std::uint8_t type) {
        std::size_t at = reply.size();
        reply.resize(at + 8, 0);
        Put32(reply, at, static_cast<std::uint32_t>(m_capacity));
        reply[at + 4] = static_cast<std::uint8_t>(type << 2);
        reply[at + 6] = 0x08;
    };
    if (m_profile == profile::DvdPlusRw)
        add(0x26);
    else if (m_profile == profile::BdRe) {
        add(0x00);
        add(0x30);
        add(0x31);
    } else if (m_profile == profile::DvdRwSequential || m_profile == profile::DvdRwRestricted) {
        add(0x10);
        add(0x15);
    } else if (m_profile == profile::DvdRam) {
        add(0x00);
    }
    reply[3] = static_cast<std::uint8_t>(reply.size() - 4);
    return Reply(data, std::min<std::uint32_t>(length, BE16(cdb + 7)), reply);
}

CommandResult SimulatedMmcDrive::ReadDiscStructure(const std::uint8_t* cdb, std::uint8_t* data,
                                                   std::uint32_t length) {
    int mediaType = cdb[1] & 0x0F;
    int format = cdb[7];
    std::uint32_t allocation = BE16(cdb + 8);
    std::vector<std::uint8_t> reply;
    if (mediaType == 0 && format == 0 && IsDvd()) {
        reply.assign(2052, 0);
        Put16(reply, 0, 2050);
        reply[4] = static_cast<std::uint8_t>(m_bookType << 4);
        reply[5] = 0x02;
        bool dual = m_profile == profile::DvdRDl || m_profile == profile::DvdPlusRDl;
        reply[6] = static_cast<std::uint8_t>(dual ? 0x21 : 0x01);
        Put32(reply, 8, 0x030000);
        Put32(reply, 12, static_cast<std::uint32_t>(0x030000 + m_capacity - 1));
    } else if (mediaType == 1 && format == 0 && IsBd()) {
        reply.assign(4100, 0);
        Put16(reply, 0, 4098);
        reply[4] = 'D';
        reply[5] = 'I';
        reply[12] = 'B';
        reply[13] = 'D';
        reply[14] = static_cast<std::uint8_t>(m_profile == profile::BdRom ? 'O' : m_profile == profile::BdRe ? 'W' : 'R');
    } else if (format == 0xFF) {
        reply.assign(8, 0);
        Put16(reply, 0, 6);
        reply[4] = 0x00;
        reply[5] = 0x40;
        Put16(reply, 6, 2052);
    } else {
        return Fail(0x05, 0x24, 0x00);
    }
    return Reply(data, std::min(length, allocation), reply);
}

CommandResult SimulatedMmcDrive::Read10(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length) {
    std::int32_t lba = static_cast<std::int32_t>(BE32(cdb + 2));
    std::uint32_t count = BE16(cdb + 7);
    std::int32_t readable = 0;
    if (IsRandomWritable() && m_formatted)
        readable = static_cast<std::int32_t>(m_capacity);
    for (const Track& track : m_tracks)
        readable = std::max(readable, track.start + track.recorded);
    if (lba < 0 || static_cast<std::int64_t>(lba) + count > readable)
        return Fail(0x05, 0x21, 0x00);
    std::uint32_t size = m_blockLength;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t at = lba + static_cast<std::int32_t>(i);
        Track* track = TrackAt(at);
        if (track && track->IsAudio() && size != 2352)
            return Fail(0x05, 0x64, 0x00);
        std::vector<std::uint8_t> block = Load(at);
        if (data && (i + 1) * size <= length)
            std::memcpy(data + i * size, block.data(), std::min<std::size_t>(size, block.size()));
    }
    return CommandResult::Good(std::min(length, count * size));
}

CommandResult SimulatedMmcDrive::ReadCd(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length) {
    if (!IsCd())
        return Fail(0x05, 0x64, 0x00);
    int expected = (cdb[1] >> 2) & 0x07;
    std::int32_t lba = static_cast<std::int32_t>(BE32(cdb + 2));
    std::uint32_t count = BE24(cdb + 6);
    std::uint8_t flags = cdb[9];
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t at = lba + static_cast<std::int32_t>(i);
        Track* track = TrackAt(at);
        if (!track || at >= track->start + track->recorded)
            return Fail(0x05, 0x21, 0x00);
        if ((expected == 1 && !track->IsAudio()) || (expected >= 2 && track->IsAudio()) ||
            (expected == 2 && track->dataMode != 1) || (expected >= 3 && track->dataMode != 2))
            return Fail(0x05, 0x64, 0x00);
        std::vector<std::uint8_t> block = Load(at);
        std::uint32_t size;
        if (track->IsAudio() || (flags & 0xF8) == 0xF8)
            size = 2352;
        else
            size = track->dataMode == 2 ? 2336 : 2048;
        if (data && (i + 1) * size <= length)
            std::memcpy(data + i * size, block.data(), size);
    }
    return CommandResult::Good(length);
}

CommandResult SimulatedMmcDrive::StartStopUnit(const std::uint8_t* cdb) {
    std::uint8_t action = cdb[4] & 0x03;
    if (action == 2) {
        if (m_prevented)
            return Fail(0x05, 0x53, 0x02);
        m_trayOpen = true;
    } else if (action == 3) {
        m_trayOpen = false;
    }
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::PreventAllow(const std::uint8_t* cdb) {
    m_prevented = (cdb[4] & 0x01) != 0;
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::PlayAudio(const std::uint8_t* cdb) {
    std::int32_t lba = static_cast<std::int32_t>(BE32(cdb + 2));
    std::uint32_t count = BE16(cdb + 7);
    if (count == 0)
        return CommandResult::Good();
    m_playing = true;
    m_playPosition = std::max(lba, 0);
    m_playEnd = lba + static_cast<std::int32_t>(count);
    return CommandResult::Good();
}

CommandResult SimulatedMmcDrive::ReadSubChannel(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length) {
    std::vector<std::uint8_t> reply(16, 0);
    reply[1] = m_playing ? 0x11 : 0x15;
    Put16(reply, 2, 12);
    reply[4] = 0x01;
    std::int32_t position = m_playPosition;
    int index = 1;
    int number = 1;
    for (const Track& track : m_tracks) {
        if (position >= track.start - track.pregap && position < track.start) {
            index = 0;
            number = track.number;
        } else if (position >= track.start && position < track.End()) {
            number = track.number;
        }
    }
    reply[6] = static_cast<std::uint8_t>(number);
    reply[7] = static_cast<std::uint8_t>(index);
    Put32(reply, 8, static_cast<std::uint32_t>(position));
    if (m_playing) {
        m_playPosition += m_subChannelStep;
        if (m_playPosition >= m_playEnd)
            m_playing = false;
    }
    return Reply(data, std::min<std::uint32_t>(length, BE16(cdb + 7)), reply);
}

CommandResult SimulatedMmcDrive::ReadBufferCapacity(std::uint8_t* data, std::uint32_t length) {
    std::vector<std::uint8_t> reply(12, 0);
    Put16(reply, 0, 10);
    Put32(reply, 4, 2 * 1024 * 1024);
    Put32(reply, 8, 2 * 1024 * 1024);
    return Reply(data, length, reply);
}

}  // namespace scsisim

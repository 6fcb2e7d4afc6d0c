// The reader's TOC and audio logic: track information, track lists, sessions, pre-gaps, audio reads, detection.
#include "scsi/devices/ScsiCDRom.h"

#include "scsi/devices/ByteOrder.h"
#include "scsi/transport/Clock.h"
#include "scsi/transport/EngineHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace scsi {

namespace scsicdromtoc_cpp {
constexpr std::uint32_t kFullTocAllocation = 2000;
constexpr std::uint32_t kRawTocAllocation = 8192;
}  // namespace scsicdromtoc_cpp

std::int32_t ScsiCDRom::FullTocAddress(const std::uint8_t* msf, bool bcd) const {
    if (bcd)
        return BcdMsfToBlock(msf[0], msf[1], msf[2]);
    return MsfToBlock(msf[0], msf[1], msf[2]);
}

bool ScsiCDRom::GetTrackInfo(int track, std::int32_t* start, std::int32_t* length, std::uint8_t* audio,
                             std::uint8_t* dataMode) {
    using namespace scsicdromtoc_cpp;
    int cdbLength = UseLongTocCommands() ? 12 : 10;
    std::uint8_t cdb[12] = {0x43};
    bool full = false;
    if (m_tocParameter == 2) {
        if (track != GetLastTrack()) {
            cdb[2] = 0x02;
            full = true;
        }
    } else if (m_tocParameter == 0x80) {
        cdb[6] = 0x00;
        cdb[9] = 0x80;
        full = true;
    }
    if (full) {
        WriteBE16(cdb + 7, kFullTocAllocation);
        if (Exec(cdbLength, cdb, kFullTocAllocation, direction::In) != 0)
            return false;
        const std::uint8_t* reply = TransferBuffer();
        std::uint32_t limit = std::min<std::uint32_t>(ReadBE16(reply) + 2, kFullTocAllocation);
        std::int32_t leadOut = 0;
        // The walk goes by each descriptor's POINT byte (descriptor byte 3).
        for (std::uint32_t point = 7; point + 4 < limit; point += 11) {
            std::uint8_t value = reply[point];
            if (value == 0xA0)
                continue;
            if (value == 0xA2) {
                leadOut = FullTocAddress(reply + point + 5, false);
                continue;
            }
            if (value != track)
                continue;
            bool isAudio = (reply[point - 2] & 0x04) == 0;
            std::int32_t begin = FullTocAddress(reply + point + 5, false);
            if (audio)
                *audio = isAudio ? 1 : 0;
            if (start)
                *start = begin;
            if (point + 11 + 4 >= limit) {
                if (leadOut <= begin)
                    return false;
                if (length)
                    *length = leadOut - begin;
                return true;
            }
            for (std::uint32_t next = point + 11; next + 4 < limit; next += 11) {
                if (reply[next] == 0xA2 || reply[next] == track + 1) {
                    if (length)
                        *length = FullTocAddress(reply + next + 5, false) - begin;
                    return true;
                }
            }
        }
        return false;
    }
    WriteBE16(cdb + 7, kTocAllocation);
    if (Exec(cdbLength, cdb, kTocAllocation, direction::In) != 0)
        return false;
    const std::uint8_t* reply = TransferBuffer();
    std::uint32_t limit = std::min<std::uint32_t>(ReadBE16(reply) + 2, kTocAllocation);
    for (std::uint32_t at = 4; at + 8 <= limit; at += 8)
        std::printf("%d %d %d %ld\n", reply[at + 1] >> 4, reply[at + 1] & 0x0F, reply[at + 2],
                    static_cast<long>(static_cast<std::int32_t>(ReadBE32(reply + at + 4))));
    for (std::uint32_t at = 4; at + 16 <= limit; at += 8) {
        if (reply[at + 2] != track)
            continue;
        std::int32_t begin = static_cast<std::int32_t>(ReadBE32(reply + at + 4));
        bool isAudio = (reply[at + 1] & 0x04) == 0;
        if (start)
            *start = begin;
        if (length)
            *length = ClampToInt32(static_cast<std::int64_t>(static_cast<std::int32_t>(ReadBE32(reply + at + 12))) - begin);
        if (audio)
            *audio = isAudio ? 1 : 0;
        if (!isAudio && dataMode)
            *dataMode = 1;
        return true;
    }
    return false;
}

bool ScsiCDRom::MeasurePregap(std::int32_t start, std::int32_t* pregap) {
    TracePrintf("readsubchannel: pos=%ld\n", static_cast<long>(start));
    *pregap = 0;
    if (start == 0) {
        *pregap = 150;
        return true;
    }
    std::uint8_t play[10] = {0x45, 0x00};
    WriteBE32(play + 2, static_cast<std::uint32_t>(static_cast<std::int64_t>(start) - 250));
    WriteBE16(play + 7, 300);
    if (Exec(10, play, 0, direction::None) != 0)
        return true;
    for (int poll = 0; poll < 2000; ++poll) {
        std::uint8_t cdb[10] = {0x42, 0x00, 0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0x30, 0x00};
        if (Exec(10, cdb, 48, direction::In) != 0)
            break;
        const std::uint8_t* reply = TransferBuffer();
        std::int32_t position = static_cast<std::int32_t>(ReadBE32(reply + 8));
        if (position >= start)
            break;
        if (reply[7] == 0) {
            *pregap = ClampToInt32(static_cast<std::int64_t>(start) - position + 1);
            break;
        }
        Clock().SleepMs(1);
    }
    PauseAudio();
    return true;
}

bool ScsiCDRom::ReadToc(TrackList& list, const ProgressCallback& progress, bool analyseSessions) {
    TracePrintf("ScsiCDRom :: ReadToc (1)\n");
    list.count = 0;
    list.sessionCount = static_cast<std::int16_t>(GetSessionCount());
    std::int16_t blockLength = 0, headerKind = 0, discKind = 0;
    if (!GetBlockInfo(&blockLength, &headerKind, &discKind))
        return false;
    list.SetDiscKind(discKind);
    int last = GetLastTrack();
    SetVolume(0);
    for (int i = 1; i <= last; ++i) {
        std::uint8_t dataMode = 0, audio = 0;
        TracePrintf("TrackNr.: %d\n", i - 1);
        std::int32_t start = 0, length = 0;
        if (!GetTrackInfo(i, &start, &length, &audio, &dataMode)) {
            SetVolume(255);
            return false;
        }
        if (dataMode == 2)
            discKind = 3;
        std::int32_t pregap = 150;
        if (i == 1) {
            pregap = ClampToInt32(static_cast<std::int64_t>(start) + 150);
            if (!audio) {
                std::uint8_t bridge = 0;
                char label[100] = {};
                if (ReadVolumeLabel(start, &bridge, label, sizeof label)) {
                    list.SetLabel(label);
                    if (bridge) {
                        dataMode = 2;
                        discKind = 3;
                    }
                }
            }
        } else if (audio && list.Entry(list.count - 1).kind == trackkind::Audio) {
            pregap = 0;
            if (m_subChannel)
                MeasurePregap(start, &pregap);
        }
        TracePrintf("ScsiCDRom :: ReadToc; Start: %ld, Laenge: %ld, Pregap: %d, Datamode: %d, Audio: %d\n",
                    static_cast<long>(start), static_cast<long>(length), static_cast<int>(pregap), dataMode, audio);
        if (i > 1) {
            TrackEntry& previous = list.Entry(list.count - 1);
            FramesToMsfTriple(previous.length, ClampToInt32(static_cast<std::int64_t>(MsfToFrames(previous.length)) - pregap));
        }
        std::int16_t kind = audio ? trackkind::Audio : (discKind == 3 || discKind == 4) ? trackkind::Mode2
                                                                                       : trackkind::Mode1;
        MsfTriple startTriple;
        FramesToMsfTriple(startTriple, ClampToInt32(static_cast<std::int64_t>(start) + 150));
        MsfTriple lengthTriple, pregapTriple;
        FramesToMsfTriple(lengthTriple, audio ? length : ClampToInt32(static_cast<std::int64_t>(length) - 2));
        FramesToMsfTriple(pregapTriple, pregap);
        list.Append(TrackEntry(static_cast<std::int16_t>(i), kind, startTriple, lengthTriple, pregapTriple, MsfTriple(),
                               lengthTriple));
        if (progress)
            progress(100 * i / last);
        TracePrintf("ScsiCDRom :: ReadToc (2)\n");
    }
    if (list.count > 0) {
        std::int16_t first = list.Entry(0).kind;
        if (first == 1) {
            discKind = 1;
            if (list.count >= 2) {
                std::int16_t second = list.Entry(1).kind;
                if (second == 1 || second == 2)
                    discKind = 3;
                else if (second == trackkind::Audio)
                    discKind = 2;
            }
        } else if (first == 2 || first == 3) {
            discKind = 3;
        } else if (first == trackkind::Audio) {
            discKind = 0;
        }
    }
    list.SetDiscKind(discKind);
    TracePrintf("ScsiCDRom :: ReadToc (3)\n");
    if (analyseSessions)
        ReadRawToc(list);
    if (progress)
        progress(100);
    TracePrintf("ScsiCDRom :: ReadToc (4)\n");
    SetVolume(255);
    return true;
}

bool ScsiCDRom::ReadRawToc(TrackList& list) {
    using namespace scsicdromtoc_cpp;
    int sessions = GetSessionCount();
    int lastTrack = GetLastTrack();
    if (sessions == 0)
        return true;
    std::uint8_t cdb[12] = {0x43};
    if (m_tocPos1 > 0 && m_tocPos1 < 12)
        cdb[m_tocPos1] = static_cast<std::uint8_t>(m_tocValue1);
    if (m_tocPos2 > 0 && m_tocPos2 < 12)
        cdb[m_tocPos2] = static_cast<std::uint8_t>(m_tocValue2);
    WriteBE16(cdb + 7, kRawTocAllocation);
    std::uint8_t* buffer = TransferBuffer();
    if (buffer)
        std::memset(buffer, 0, kRawTocAllocation);
    if (Exec(UseLongTocCommands() ? 12 : 10, cdb, kRawTocAllocation, direction::In) != 0)
        return false;
    const std::uint8_t* reply = buffer;
    std::uint32_t limit = std::min<std::uint32_t>(ReadBE16(reply) + 2, kRawTocAllocation);
    bool bcd = m_bcd != 0;
    auto pm = [&](std::uint32_t d) { return bcd ? BcdToBin(reply[d + 8]) : reply[d + 8]; };
    for (int s = 1; s <= sessions; ++s) {
        int first = -1, last = -1;
        for (std::uint32_t d = 4; d + 11 <= limit; d += 11) {
            if (reply[d] != s || (reply[d + 1] >> 4) != 1 || reply[d + 2] != 0)
                continue;
            if (reply[d + 3] == 0xA0)
                first = reply[d + 8];
            else if (reply[d + 3] == 0xA1)
                last = reply[d + 8];
        }
        if (first < 0 || last < 0)
            continue;
        for (int i = 0; i < list.count; ++i)
            if (list.Entry(i).number >= first && list.Entry(i).number <= last)
                list.Entry(i).selected = static_cast<std::int16_t>(s);
    }
    for (int s = 1; s <= sessions; ++s) {
        std::int32_t leadOut = -1, lastStart = -1;
        int lastPoint = -1;
        for (std::uint32_t d = 4; d + 11 <= limit; d += 11) {
            int adr = reply[d + 1] >> 4;
            if (reply[d] == sessions && adr == 5 && reply[d + 3] == 0xB0)
                list.flag = 1;
            if (reply[d] != s || adr != 1 || reply[d + 2] != 0)
                continue;
            std::uint8_t msf[3] = {static_cast<std::uint8_t>(pm(d)),
                                   static_cast<std::uint8_t>(bcd ? BcdToBin(reply[d + 9]) : reply[d + 9]),
                                   static_cast<std::uint8_t>(bcd ? BcdToBin(reply[d + 10]) : reply[d + 10])};
            if (reply[d + 3] == 0xA2) {
                leadOut = MsfToBlock(msf[0], msf[1], msf[2]);
            } else if (reply[d + 3] < 100) {
                lastStart = MsfToBlock(msf[0], msf[1], msf[2]);
                lastPoint = reply[d + 3];
            }
        }
        if (lastStart == -1) {
            for (int i = 0; i < list.count; ++i)
                if (list.Entry(i).selected == s) {
                    lastStart = MsfToLba(list.Entry(i).start);
                    break;
                }
        }
        int index = -1;
        if (s == sessions) {
            index = std::min(lastTrack, static_cast<int>(list.count)) - 1;
        } else {
            for (int i = 0; i < list.count; ++i)
                if (list.Entry(i).selected == s + 1) {
                    index = i - 1;
                    break;
                }
            if (index < 0)
                for (int i = 0; i < list.count; ++i)
                    if (list.Entry(i).number == lastPoint)
                        index = i;
        }
        if (index >= 0 && index < list.count && leadOut != -1 && lastStart != -1)
            FramesToMsfTriple(list.Entry(index).fullLength,
                              ClampToInt32(static_cast<std::int64_t>(leadOut) - lastStart - 2));
    }
    return true;
}

bool ScsiCDRom::DetectTocMode(const std::function<void(const std::string&)>& text, int a, std::int32_t expectedA,
                              int b, std::int32_t expectedB) {
    if (a == -1)
        return false;
    TrackList local;
    if (!ReadToc(local, nullptr, false))
        return false;
    std::string progress = "<-";
    auto tick = [&] {
        if (text) {
            progress += "-";
            text(progress);
        }
    };
    tick();
    auto attempt = [&](std::int16_t pos1, std::int16_t value1, std::int16_t pos2, std::int16_t value2) {
        for (std::int16_t bcd : {0, 1}) {
            SetTocSettings(pos1, value1, pos2, value2, bcd);
            if (!ReadRawToc(local))
                continue;
            tick();
            if (MsfToFrames(local.Entry(a).fullLength) == expectedA &&
                MsfToFrames(local.Entry(b).fullLength) == expectedB)
                return true;
        }
        return false;
    };
    bool found = false;
    if (m_tocPos1 != 0) {
        std::int16_t pos1 = m_tocPos1, value1 = m_tocValue1;
        found = attempt(pos1, value1, m_tocPos2, m_tocValue2) || attempt(pos1, value1, 1, 2);
    }
    static const std::int16_t tries[6][4] = {{2, 0, 0x80, 0}, {2, 1, 0x80, 2}, {9, 0, 0x80, 0},
                                             {9, 1, 0x80, 2}, {2, 0, 2, 0},    {2, 1, 2, 2}};
    for (int i = 0; i < 6 && !found; ++i)
        found = attempt(tries[i][0], tries[i][2], tries[i][1], tries[i][3]);
    if (found) {
        progress += "->";
        if (text)
            text(progress);
    }
    return found;
}

bool ScsiCDRom::ReadCDDA(std::int32_t first, std::uint16_t count) {
    if (m_cddaCommand == 0)
        return false;
    std::uint32_t bytes = static_cast<std::uint32_t>(count) * 2352;
    auto p = static_cast<std::uint32_t>(first);
    std::uint8_t cdb[12] = {};
    int length = 12;
    cdb[0] = m_cddaCommand;
    switch (m_cddaCommand) {
    case 0x08:
        length = 6;
        WriteBE24(cdb + 1, p);
        cdb[4] = static_cast<std::uint8_t>(count);
        break;
    case 0x28:
        length = 10;
        WriteBE32(cdb + 2, p);
        WriteBE16(cdb + 7, count);
        break;
    case 0xBE:
        cdb[1] = 0x04;
        WriteBE32(cdb + 2, p);
        WriteBE24(cdb + 6, count);
        cdb[9] = 0xF0;
        break;
    case 0xD4:
        WriteBE32(cdb + 2, p);
        cdb[9] = static_cast<std::uint8_t>(count);
        break;
    case 0xD8:
        WriteBE32(cdb + 2, p);
        WriteBE32(cdb + 6, count);
        break;
    default:
        WriteBE32(cdb + 2, p);
        break;
    }
    bool ok = Exec(length, cdb, bytes, direction::In) == 0;
    if (m_cddaCommand == 0x28) {
        if (!ok) {
            TracePrintf("ScsiCDRom :: ReadCDDA( %ld, %ld)\n", static_cast<long>(first), static_cast<long>(count));
            if (SenseKey() == 0x01) {
                TracePrintf("ScsiCDRom :: ReadCDDA; retval set to '0'\n");
                m_status = 0;
                ok = true;
            }
        }
        if (ok && m_byteSwap)
            SwapSampleBytes(bytes);
        return ok;
    }
    if (!ok) {
        std::uint8_t key = GetSenseData()[2];
        if (key == 0 || key == 1 || key == 3 || GetSenseData()[12] == 0x21) {
            m_status = 0;
            ok = true;
        }
    }
    return ok;
}

bool ScsiCDRom::DetectCDDACommand(int track) {
    std::int32_t start = 0, length = 0;
    std::uint8_t audio = 0, mode = 0;
    if (!GetTrackInfo(track, &start, &length, &audio, &mode))
        return false;
    if (!audio) {
        m_text = "no audio track";
        return false;
    }
    static const std::uint8_t candidates[8] = {0x40, 0x08, 0x28, 0xD4, 0xD8, 0xD4, 0x28, 0xBE};
    for (std::uint8_t candidate : candidates) {
        if (!SetBlockSize(2352))
            return false;
        m_cddaCommand = candidate;
        if (ReadCDDA(start, 1)) {
            std::string vendor(reinterpret_cast<const char*>(GetInquiryData() + 8), 8);
            vendor.resize(strnlen(vendor.c_str(), 8));
            std::string section;
            for (char c : vendor)
                if (c != ' ')
                    section += c;
            ProfileWriteText(ReaderProfileFile(), section.c_str(), "CDDA", std::to_string(candidate).c_str());
            return true;
        }
    }
    return false;
}

}  // namespace scsi

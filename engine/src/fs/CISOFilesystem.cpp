// The ISO file system: creating volumes, recognising existing ones, handing out name converters.
#include "fs/CISOFilesystem.h"

#include "fs/CISOVolume.h"
#include "fs/IsoRecords.h"
#include "fs/NameConverterFactories.h"
#include "vexa/EngineRoot.h"
#include "vexa/LastError.h"

#include <cstring>
#include <new>

namespace fs {

namespace {
// Why an image was not recognised; reported so that the caller can say what is wrong with it.
void reportRecognition(vexa::IVolumeContext* given, std::int32_t code, const std::string& reason) {
    auto context = vexa::CPtr<vexa::IVolumeContext>::retain(given);
    if (!context)
        context = vexa::CPtr<vexa::IVolumeContext>::adopt(vexa::defaultVolumeContext());
    vexa::CPtr<vexa::IMessageParameters> parameters;
    if (context)
        parameters = vexa::CPtr<vexa::IMessageParameters>::adopt(context->createParameters());
    if (parameters)
        parameters->setText("REASON", reason.c_str(), 1);
    if (context && !context->isMuted(code))
        context->report(vexa::msg::CategoryFilesystem, vexa::msg::SeverityError, code, parameters.get());
    vexa::setLastError(code, parameters.get());
}

// Moves the stream to a sector, forward by skipping, backward by rewinding first.
bool positionAt(vexa::IReadStream* stream, std::int64_t sector) {
    if (sector < 0)
        return false;
    const std::uint64_t target = static_cast<std::uint64_t>(sector) * 2048;
    std::uint64_t at = stream->getPosition();
    if (target < at) {
        if (!stream->rewind())
            return false;
        at = 0;
    }
    std::uint64_t rest = target - at;
    while (rest > 0) {
        const std::uint64_t step = std::min<std::uint64_t>(rest, 2147483647);
        if (!stream->skip(step))
            return false;
        rest -= step;
    }
    return true;
}

bool readPathTable(vexa::IEngineManager* manager, vexa::IReadStream* stream, std::uint32_t size, bool bigEndian,
                   std::vector<CISOVolume::Block>& records, std::string& reason) {
    if (static_cast<std::uint64_t>(size) > stream->getSize()) {
        reason = "the path table is larger than the image";
        return false;
    }
    auto buffer = vexa::CPtr<vexa::IBuffer>::adopt(manager->allocateBuffer(size));
    if (!buffer) {
        reason = "out of memory";
        return false;
    }
    auto* table = static_cast<unsigned char*>(buffer->data());
    if (size > 0 && !stream->readExact(table, size)) {
        reason = "the path table could not be read";
        return false;
    }
    for (std::uint32_t at = 0; at < size;) {
        const std::uint32_t idLength = table[at];
        if (idLength == 0)
            break;
        const std::uint32_t length = 8 + idLength + (idLength % 2);
        if (at + length > size) {
            reason = "a path table record runs past the end of the table";
            return false;
        }
        CISOVolume::Block record(table + at, table + at + length);
        if (bigEndian) {
            iso::put32LE(&record[2], iso::get32BE(&record[2]));
            iso::put16LE(&record[6], iso::get16BE(&record[6]));
        }
        records.push_back(std::move(record));
        at += length;
    }
    return true;
}
}  // namespace

CISOFilesystem* CISOFilesystem::create(vexa::IEngineManager* manager, std::uint32_t options) {
    return new CISOFilesystem(manager, options);
}

CISOFilesystem::CISOFilesystem(vexa::IEngineManager* manager, std::uint32_t options)
    : m_manager(vexa::CPtr<vexa::IEngineManager>::retain(manager)), m_options(options) {}

vexa::IISOVolume* CISOFilesystem::createVolume(vexa::IVolumeContext* context) {
    auto* volume = new (std::nothrow) CISOVolume(m_manager.get(), context, this, m_options, 0);
    return volume ? static_cast<vexa::IISOVolume*>(volume) : nullptr;
}

vexa::IISOVolume* CISOFilesystem::createSessionVolume(vexa::ISession* session, vexa::IVolumeContext* context) {
    if (!session || session->hasRecordedData())
        return nullptr;
    auto* volume = new (std::nothrow) CISOVolume(m_manager.get(), context, this, m_options,
                                                 static_cast<std::int32_t>(session->firstSector()));
    return volume ? static_cast<vexa::IISOVolume*>(volume) : nullptr;
}

vexa::IISOVolume* CISOFilesystem::openSessionVolume(vexa::ISession* session, vexa::IVolumeContext* context) {
    if (!session || !session->hasRecordedData())
        return nullptr;
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(session->readStream());
    if (!stream) {
        reportRecognition(context, msgcode::NotAnIsoVolume, "the session cannot be read");
        return nullptr;
    }
    return recognise(stream.get(), session->firstSector(), context);
}

vexa::IISOVolume* CISOFilesystem::openVolume(vexa::IReadStream* stream, vexa::IVolumeContext* context) {
    if (!stream) {
        reportRecognition(context, msgcode::NotAnIsoVolume, "no stream to read");
        return nullptr;
    }
    return recognise(stream, 0, context);
}

vexa::IISOVolume* CISOFilesystem::recognise(vexa::IReadStream* stream, std::int64_t startSector,
                                            vexa::IVolumeContext* context) {
    auto refuse = [&](std::int32_t code, const std::string& reason) -> vexa::IISOVolume* {
        reportRecognition(context, code, reason);
        return nullptr;
    };
    if (stream->getSize() < 32768)
        return refuse(msgcode::NotAnIsoVolume, "the image is shorter than 32768 bytes");
    if (!positionAt(stream, 16))
        return refuse(msgcode::NotAnIsoVolume, "the image cannot be read at block 16");

    // The volume descriptor set.
    auto work = vexa::CPtr<vexa::IBuffer>::adopt(m_manager->allocateBuffer(2048));
    if (!work)
        return refuse(msgcode::NotAnIsoVolume, "out of memory");
    auto* sector = static_cast<unsigned char*>(work->data());
    std::vector<CISOVolume::Descriptor> descriptors;
    bool terminated = false;
    std::uint64_t afterTerminator = 0;
    for (int count = 0; count < 100; ++count) {
        if (!stream->readExact(sector, 2048))
            break;
        if (sector[0] == 255) {
            terminated = true;
            afterTerminator = stream->getPosition();
            break;
        }
        if (std::memcmp(sector + 1, "CD001", 5) == 0) {
            CISOVolume::Descriptor copy;
            std::memcpy(copy.data(), sector, 2048);
            descriptors.push_back(copy);
        }
    }
    if (terminated) {
        // Further terminators may follow; the stream ends up after the last one.
        for (;;) {
            if (!stream->readExact(sector, 2048))
                break;
            if (sector[0] == 255 && std::memcmp(sector + 1, "CD001", 5) == 0) {
                afterTerminator = stream->getPosition();
                continue;
            }
            if (stream->rewind())
                stream->skip(afterTerminator);
            break;
        }
    } else {
        return refuse(msgcode::NotAnIsoVolume, "no volume descriptor set terminator in blocks 16 to 115");
    }

    std::size_t primary = descriptors.size();
    for (std::size_t i = 0; i < descriptors.size(); ++i)
        if (descriptors[i][0] == 1)
            primary = i;
    if (primary == descriptors.size())
        return refuse(msgcode::NotAnIsoVolume, "no primary volume descriptor");
    const CISOVolume::Descriptor& pvd = descriptors[primary];
    if (iso::get16LE(&pvd[128]) != 2048)
        return refuse(msgcode::NotAnIsoVolume, "the logical block size is not 2048 bytes");
    // The root directory record is a fixed 34-byte field with the one-byte identifier 0.
    if (pvd[156] != 34 || pvd[156 + iso::rec::IdentifierLength] != 1 || !(pvd[156 + iso::rec::Flags] & iso::rec::FlagDirectory))
        return refuse(msgcode::NotAnIsoVolume, "the primary descriptor's root directory record is malformed");

    const std::uint32_t tableSize = iso::get32LE(&pvd[132]);
    std::vector<CISOVolume::Block> typeL;
    std::vector<CISOVolume::Block> typeM;
    std::string reason;
    if (!positionAt(stream, static_cast<std::int64_t>(iso::get32LE(&pvd[140])) - startSector))
        return refuse(msgcode::BadPathTable, "the type L path table lies outside the image");
    if (!readPathTable(m_manager.get(), stream, tableSize, false, typeL, reason))
        return refuse(msgcode::BadPathTable, "type L: " + reason);
    if (!positionAt(stream, static_cast<std::int64_t>(iso::get32BE(&pvd[148])) - startSector))
        return refuse(msgcode::BadPathTable, "the type M path table lies outside the image");
    if (!readPathTable(m_manager.get(), stream, tableSize, true, typeM, reason))
        return refuse(msgcode::BadPathTable, "type M: " + reason);

    auto* volume = new (std::nothrow) CISOVolume(m_manager.get(), context, this, stream, primary,
                                                 std::move(descriptors), std::move(typeL), m_options,
                                                 static_cast<std::int32_t>(startSector));
    return volume ? static_cast<vexa::IISOVolume*>(volume) : nullptr;
}

vexa::INameConverterFactory* CISOFilesystem::createLevel1NameConverterFactory() {
    return new CISOLevel1NameConverterFactory(m_manager.get());
}
vexa::INameConverterFactory* CISOFilesystem::createLevel2NameConverterFactory() {
    return new CISOLevel2NameConverterFactory(m_manager.get());
}
vexa::INameConverterFactory* CISOFilesystem::createRomeoNameConverterFactory() {
    return new CISORomeoNameConverterFactory(m_manager.get());
}
vexa::INameConverterFactory* CISOFilesystem::createJolietNameConverterFactory() {
    return new CISOJolietNameConverterFactory(m_manager.get());
}
vexa::INameConverterFactory* CISOFilesystem::createJolietRestrictedNameConverterFactory() {
    return new CISOJolietRestrictedNameConverterFactory(m_manager.get());
}
vexa::INameConverterFactory* CISOFilesystem::createNullNameConverterFactory() {
    return new CISONullNameConverterFactory(m_manager.get());
}
vexa::INameConverterFactory* CISOFilesystem::createUDFRestrictedNameConverterFactory() {
    return new CUDFRestrictedNameConverterFactory(m_manager.get());
}

}  // namespace fs

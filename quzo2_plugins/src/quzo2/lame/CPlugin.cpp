// The quzo2_lame plug-in object and the library's one export.
#include "quzo2/lame/CPlugin.h"

#include <cstring>
#include <exception>

#include "quzo2/common/CPluginExtensions.h"
#include "quzo2/common/IFormat.h"
#include "quzo2/common/ISource.h"
#include "quzo2/lame/CMP3Format.h"
#include "zimra/Create.h"

namespace quzo2::lame {

namespace {
const char16_t kPluginName[] = u"quzo2_lame";
}

CPlugin::CPlugin(const zimra::P<common::IQUZOContext>& context) : context(context) {}

CPlugin::~CPlugin() = default;

zimra::String CPlugin::getPluginName() { return zimra::String(kPluginName); }

int32_t CPlugin::getValidTypes() { return kMediaAudio; }

bool CPlugin::offersMP3(int32_t kinds) {
    return (kinds & kWriterRequest) != 0 && context && context->hasFeature(kMP3Capability);
}

zimra::P<common::IPluginExtensions> CPlugin::getValidExtensions(int32_t kinds) {
    auto list = zimra::create<common::CPluginExtensions>();
    if (offersMP3(kinds)) list->addExtension(zimra::String(u"mp3"));
    return list;
}

zimra::P<common::ISource> CPlugin::tryCreateSource(const zimra::IURI&, int32_t, bool, SSourceParams*) {
    return nullptr;
}

zimra::P<common::IFormat> CPlugin::tryCreateFormat(const zimra::IURI& uri, int32_t kinds, bool,
                                                   SFormatParams* params) {
    if (!offersMP3(kinds) || params == nullptr) return nullptr;
    try {
        SFormatParams copy;
        const size_t needed = offsetof(SFormatParams, bytesPerSample) + sizeof(copy.bytesPerSample);
        // A record too short to hold the audio fields has no usable values.
        if (params->size < needed) return nullptr;
        std::memcpy(&copy, params, std::min<size_t>(params->size, sizeof copy));
        // LAME takes one or two channels of 16-bit samples.
        if (copy.sampleRate <= 0 || (copy.channelCount != 1 && copy.channelCount != 2) || copy.bytesPerSample != 2)
            return nullptr;
        return zimra::create<CMP3Format>(context, zimra::String(kPluginName), uri.toString(), copy.sampleRate,
                                         copy.channelCount, copy.bytesPerSample);
    } catch (...) {
        return nullptr;
    }
}

bool CPlugin::tryCreateMuxer(zimra::P<zimra::IBase>& muxer, const zimra::IURI&, void*) {
    muxer = nullptr;
    return false;
}

}  // namespace quzo2::lame

extern "C" quzo2::common::IQUZOPlugin** quzo2_pluginCreate(quzo2::common::IQUZOPlugin** out,
                                                            quzo2::common::IQUZOContext* context) {
    if (!out) return out;
    *out = nullptr;
    try {
        zimra::P<quzo2::common::IQUZOPlugin> plugin =
            zimra::create<quzo2::lame::CPlugin>(zimra::P<quzo2::common::IQUZOContext>(context));
        plugin->addRef();
        *out = plugin.get();
    } catch (...) {
        *out = nullptr;
    }
    return out;
}

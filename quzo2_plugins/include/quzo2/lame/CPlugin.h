// The quzo2_lame plug-in object: offers the MP3 writer to the media framework's plug-in host.
#pragma once

#include "quzo2/common/IQUZOContext.h"
#include "quzo2/common/IQUZOPlugin.h"
#include "zimra/CObject.h"

namespace quzo2::lame {

class CPlugin : public zimra::CObject, public virtual common::IQUZOPlugin {
public:
    // The request bit for writers and the context's MP3 capability bit.
    static constexpr int32_t kWriterRequest = 0x10;
    static constexpr int32_t kMP3Capability = 0x8;

    explicit CPlugin(const zimra::P<common::IQUZOContext>& context);
    ~CPlugin() override;

    zimra::String getPluginName() override;
    int32_t getValidTypes() override;
    zimra::P<common::IPluginExtensions> getValidExtensions(int32_t kinds) override;
    zimra::P<common::ISource> tryCreateSource(const zimra::IURI& uri, int32_t kinds, bool bDontCloseAfterTesting,
                                              SSourceParams* params) override;
    zimra::P<common::IFormat> tryCreateFormat(const zimra::IURI& uri, int32_t kinds, bool bDontCloseAfterTesting,
                                              SFormatParams* params) override;
    bool tryCreateMuxer(zimra::P<zimra::IBase>& muxer, const zimra::IURI& uri, void* parameter) override;

private:
    bool offersMP3(int32_t kinds);

    zimra::P<common::IQUZOContext> context;
};

}  // namespace quzo2::lame

extern "C" __attribute__((visibility("default"))) quzo2::common::IQUZOPlugin** quzo2_pluginCreate(
    quzo2::common::IQUZOPlugin** out, quzo2::common::IQUZOContext* context);

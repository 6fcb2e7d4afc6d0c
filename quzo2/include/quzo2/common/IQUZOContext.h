// The media context every plug-in, source and writer receives: shared services and the host's settings.
#pragma once

#include <cstdint>

#include "quzo2/common/CBaseDirectories.h"
#include "quzo2/common/ILogManager.h"
#include "zimra/IBase.h"
#include "zimra/IMemoryManager.h"
#include "zimra/ISerializable.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace quzo2::common {

class IQUZOContext : public virtual zimra::IBase, public virtual zimra::ISerializable {
public:
    virtual void setMemoryManager(const zimra::P<zimra::IMemoryManager>& manager) = 0;
    virtual zimra::P<zimra::IMemoryManager> getMemoryManager() = 0;
    virtual void setSecondSwitch(bool value) = 0;
    virtual bool getSecondSwitch() = 0;
    virtual void setFirstSwitch(bool value) = 0;
    virtual bool getFirstSwitch() = 0;
    virtual zimra::P<CBaseDirectories> getBaseDirectories() = 0;
    virtual zimra::P<ILogManager> getLog() = 0;
    virtual void setLog(const zimra::P<ILogManager>& log) = 0;
    // Empty when the section or the key is absent.
    virtual zimra::String getSetting(int32_t section, const zimra::String& key) = 0;
    virtual void setSetting(int32_t section, const zimra::String& key, const zimra::String& value) = 0;
    virtual void addPluginName(const zimra::String& name) = 0;
    virtual int32_t getPluginNameCount() = 0;
    // The index must lie in 0 .. count - 1.
    virtual zimra::String getPluginNameAt(int32_t index) = 0;
    virtual void clearPluginNames() = 0;
    virtual void setNameSuffix(const zimra::String& suffix) = 0;
    virtual zimra::String getNameSuffix() = 0;
    // The URI's extension (with its dot) without the name suffix a host may have appended to it.
    virtual zimra::String stripNameSuffix(const zimra::IURI& uri) = 0;
    // True when every bit of the sign-extended argument is set in the feature mask.
    virtual bool hasFeature(int32_t bits) = 0;
    virtual void setFeatureMask(int64_t mask) = 0;
    virtual int64_t getFeatureMask() = 0;
    virtual zimra::P<zimra::IBase> getAttachment() = 0;
    virtual void setAttachment(const zimra::P<zimra::IBase>& attachment) = 0;
    virtual bool getThirdSwitch() = 0;
    virtual void setThirdSwitch(bool value) = 0;
};

}  // namespace quzo2::common

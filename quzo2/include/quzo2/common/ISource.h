// The media framework's source of audio or pictures, as plug-ins create it.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace quzo2::common {

class ISource : public virtual zimra::IBase {
public:
    virtual bool isOpened() = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual void skipToTime(double seconds) = 0;
    virtual double getDuration() = 0;
    virtual int32_t getBufferStatus() = 0;
    virtual bool isEOF() = 0;
    virtual void setStartTime(double seconds) = 0;
    virtual double getStartTime() = 0;
    virtual zimra::P<zimra::IURI> getURI() = 0;
    virtual bool isLicenceFree() = 0;
    virtual zimra::String getPluginName() = 0;
};

}  // namespace quzo2::common

// Small helpers shared by the stream tests: texts as UTF-8, a URI and a signal to hand to streams.
#pragma once

#include <string>

#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CObject.h"
#include "zimra/Create.h"
#include "zimra/ISignal.h"
#include "zimra/IURI.h"
#include "zimra/String.h"
#include "zimra/StringConversion.h"

namespace streamtest {

inline std::string utf8(const zimra::String& text) {
    return zimra::toUtf8Text(text);
}

inline std::string bytesOf(const zimra::IMemoryBlock& block) {
    return std::string(reinterpret_cast<const char*>(block.getData()), static_cast<size_t>(block.getSize()));
}

inline std::string bytesOf(zimra::CMemoryIOStream& stream) {
    return bytesOf(*stream.getMemoryBlock());
}

inline zimra::P<zimra::CMemoryIOStream> streamOf(const std::string& bytes) {
    return zimra::create<zimra::CMemoryIOStream>(zimra::P<zimra::IMemoryBlock>(
        zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data())));
}

class TestURI : public zimra::CObject, public virtual zimra::IURI {
public:
    explicit TestURI(const char* text) : text(text) {}
    zimra::P<zimra::IURI> clone() const override { return zimra::create<TestURI>(text); }
    zimra::String toString() const override { return zimra::String(text); }

private:
    const char* text;
};

class ManualSignal : public zimra::CObject, public virtual zimra::ISignal {
public:
    bool set() override { return state = true; }
    bool reset() override { return !(state = false); }
    bool isSet() override { return state; }
    bool wait(int64_t) override { return state; }

private:
    bool state = false;
};

}  // namespace streamtest

// The root of the disc engine's COM-like interfaces and the numeric interface ids they answer.
#pragma once

#include <cstdint>

namespace vexa {

using InterfaceId = std::int32_t;

// Interface ids of the engine's interfaces. Negative ids are private to one library.
namespace iid {
inline constexpr InterfaceId Interface = 0;
inline constexpr InterfaceId ReadStream = 12;
inline constexpr InterfaceId Directory = 15;
inline constexpr InterfaceId Node = 16;
inline constexpr InterfaceId File = 17;
inline constexpr InterfaceId VolumeContext = 19;
inline constexpr InterfaceId Volume = 27;
inline constexpr InterfaceId Filesystem = 28;
inline constexpr InterfaceId NameConverter = 29;
inline constexpr InterfaceId NameConverterFactory = 30;
inline constexpr InterfaceId ISOVolume = 34;
inline constexpr InterfaceId UDFVolume = 35;
inline constexpr InterfaceId Enum = 40;
inline constexpr InterfaceId XADirectory = 115;
inline constexpr InterfaceId XAFile = 116;
inline constexpr InterfaceId XAVolume = 117;
inline constexpr InterfaceId UDFNode = 143;
inline constexpr InterfaceId ReadStreamAlias = 163;
// Our own engine objects, outside the range the library uses.
inline constexpr InterfaceId Buffer = 1001;
inline constexpr InterfaceId MessageParameters = 1002;
inline constexpr InterfaceId Session = 1003;
inline constexpr InterfaceId BootEntry = 1004;
inline constexpr InterfaceId EngineManager = 1005;
inline constexpr InterfaceId String = 1006;
}  // namespace iid

// Reference counted; QueryInterface stores a pointer of the asked interface's type.
struct IInterface {
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    virtual bool QueryInterface(InterfaceId id, void** out) = 0;

protected:
    ~IInterface() = default;
};

// Asks `object` for interface T by id; null when it does not answer it.
template <class T>
T* query(IInterface* object, InterfaceId id) {
    void* out = nullptr;
    if (!object || !object->QueryInterface(id, &out))
        return nullptr;
    return static_cast<T*>(out);
}

}  // namespace vexa

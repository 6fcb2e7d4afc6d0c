// The root of the disc engine's COM-like interfaces and the numeric interface ids they answer.
#pragma once

#include <cstdint>

namespace vexa {

using InterfaceId = std::int32_t;

// Interface ids of the engine's interfaces: one table for the engine, the file systems, the drive
// access layer and the program. Where callers once used one id for two things, the table keeps one
// meaning (see the engine README). Negative ids are private to one library.
namespace iid {
inline constexpr InterfaceId Interface = 0;
inline constexpr InterfaceId Feedback = 2;
inline constexpr InterfaceId Recorder = 7;
inline constexpr InterfaceId DiscInfo = 9;
inline constexpr InterfaceId String = 10;
inline constexpr InterfaceId Properties = 11;
inline constexpr InterfaceId ReadStream = 12;
inline constexpr InterfaceId Directory = 15;
inline constexpr InterfaceId Node = 16;
inline constexpr InterfaceId File = 17;
inline constexpr InterfaceId VolumeContext = 19;
inline constexpr InterfaceId BlockReadStream = 26;
inline constexpr InterfaceId Volume = 27;
inline constexpr InterfaceId Filesystem = 28;
inline constexpr InterfaceId NameConverter = 29;
inline constexpr InterfaceId NameConverterFactory = 30;
inline constexpr InterfaceId SourceAccess = 31;
inline constexpr InterfaceId ISOVolume = 34;
inline constexpr InterfaceId UDFVolume = 35;
inline constexpr InterfaceId PopulateDirectory = 36;
inline constexpr InterfaceId PopulateDirectoryFeedback = 37;
inline constexpr InterfaceId Enum = 40;
inline constexpr InterfaceId StringToInterfaceMap = 41;
inline constexpr InterfaceId StreamOpener = 47;
inline constexpr InterfaceId Project = 53;
inline constexpr InterfaceId Listener = 54;
inline constexpr InterfaceId ProjectItem = 56;
inline constexpr InterfaceId DataComponent = 59;
inline constexpr InterfaceId DataNode = 60;
inline constexpr InterfaceId DataFolder = 61;
inline constexpr InterfaceId SpecialFile = 63;
inline constexpr InterfaceId DataComponentListener = 64;
inline constexpr InterfaceId FileFormat = 70;
inline constexpr InterfaceId BoundMediumProject = 77;
inline constexpr InterfaceId ProjectListener = 78;
inline constexpr InterfaceId ItemList = 85;
inline constexpr InterfaceId Options = 86;
inline constexpr InterfaceId SessionedDiscImageWriter = 88;
inline constexpr InterfaceId DataDiscProject = 89;
inline constexpr InterfaceId FilesystemReader = 91;
inline constexpr InterfaceId FileAccess = 94;
inline constexpr InterfaceId FolderPopulator = 96;
inline constexpr InterfaceId FolderPopulatorCallback = 97;
inline constexpr InterfaceId DiscImageCreatorFactory = 100;
inline constexpr InterfaceId OptionsFilterChain = 101;
inline constexpr InterfaceId FilesystemObjectCreator = 103;
inline constexpr InterfaceId MultiURLSerializer = 110;
inline constexpr InterfaceId XADirectory = 115;
inline constexpr InterfaceId XAFile = 116;
inline constexpr InterfaceId XAVolume = 117;
inline constexpr InterfaceId NodeSourceCheckerCallback = 119;
inline constexpr InterfaceId RAAreaFormat = 136;
inline constexpr InterfaceId UDFNode = 143;
inline constexpr InterfaceId WriteSpeedDescriptor = 146;
inline constexpr InterfaceId FilterBuilder = 147;
inline constexpr InterfaceId OptionsListener = 153;
inline constexpr InterfaceId OptionsFilterProvider = 154;
inline constexpr InterfaceId OptionsFilterProviderListener = 155;
inline constexpr InterfaceId OptionsFilterProviderAndListener = 156;
inline constexpr InterfaceId WeakReadStream = 161;
inline constexpr InterfaceId ReadStreamAlias = 163;
inline constexpr InterfaceId CapacityQuery = 170;
inline constexpr InterfaceId DiscImageFilesystemModifier = 172;
inline constexpr InterfaceId EqualizerFilterSoundStream = 190;
inline constexpr InterfaceId SoundStream = 10000;
inline constexpr InterfaceId Filter = 10001;
inline constexpr InterfaceId ConstFormatSoundStream = 10004;
// The program's own interfaces of its project volume and nodes.
inline constexpr InterfaceId P2VLayer = 20000;
inline constexpr InterfaceId P2VNode = 20001;
// Our own engine objects, outside the range the library uses.
inline constexpr InterfaceId Buffer = 1001;
inline constexpr InterfaceId MessageParameters = 1002;
inline constexpr InterfaceId Session = 1003;
inline constexpr InterfaceId BootEntry = 1004;
inline constexpr InterfaceId EngineManager = 1005;
inline constexpr InterfaceId Manager = 1010;
inline constexpr InterfaceId DiscImageCreator = 1011;
inline constexpr InterfaceId OptionsFilter = 1012;
inline constexpr InterfaceId SourceMapper = 1013;
inline constexpr InterfaceId MessageText = 1014;
inline constexpr InterfaceId DiscImageProject = 1015;
inline constexpr InterfaceId MultiFactory = 1016;
inline constexpr InterfaceId NodeSourceChecker = 1017;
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

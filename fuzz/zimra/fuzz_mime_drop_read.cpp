// Fuzz target: arbitrary bytes dropped on the framework under each MIME format the bridge reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CDataObjectToMultiFormatData.h"

namespace {

// Offers the same bytes under one format; the first byte picks the format, the rest is the payload.
class Drop : public zimra::CObject, public virtual zimra::posix::IMimeData {
public:
    Drop(std::string format, std::string bytes) : format(std::move(format)), bytes(std::move(bytes)) {}
    int32_t getFormatCount() override { return 1; }
    zimra::String getFormat(int32_t) override {
        return zimra::fromUTF8(format.data(), static_cast<int32_t>(format.size()));
    }
    zimra::P<zimra::IMemoryBlock> getData(const zimra::String&) override {
        return zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data());
    }

private:
    std::string format;
    std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const char* const kFormats[] = {"text/uri-list", "text/plain;charset=utf-8",
                                           "zimra.objectPtr:contentType=uri&format=string"};
    const std::string format = kFormats[data[0] % 3];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    auto read = zimra::create<zimra::posix::CDataObjectToMultiFormatData>(zimra::create<Drop>(format, bytes));
    for (auto names = read->getFormats(); names->hasMoreElements();) {
        auto name = names->nextConst();
        (void)read->getData(zimra::String(dynamic_cast<const zimra::IString*>(name.get())));
    }
    return 0;
}

// Fuzz target: reads typed values, texts, objects and memory blocks from arbitrary bytes through the data stream.
#include <cstddef>
#include <cstdint>

#include "zimra/CDataInStream.h"
#include "zimra/CException.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"

namespace {

// An object with a text and a nested block, read in the order a writer would have written them.
class Record : public zimra::CObject, public virtual zimra::ISerializable {
public:
    void serialize(zimra::IDataOutStream&) const override {}
    bool deserialize(zimra::IDataInStream& in) override {
        name = in.readWideString();
        in.readObject(payload.get());
        return in.readBool();
    }
    zimra::String name;
    zimra::P<zimra::CMemoryBlock> payload = zimra::CMemoryBlock::create(0);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    // The first byte chooses the reads; the rest is the serialised data.
    const std::uint8_t plan = data[0];
    auto memory = zimra::create<zimra::CMemoryIOStream>(zimra::P<zimra::IMemoryBlock>(
        zimra::create<zimra::CMemoryBlock>(static_cast<std::int32_t>(size - 1), data + 1)));
    auto in = zimra::create<zimra::CDataInStream>(zimra::P<zimra::IInStream>(memory));
    try {
        for (int step = 0; step < 64 && !in->isEndOfStream(); ++step) {
            switch ((plan >> (step % 8)) & 7) {
                case 0: in->readUInt8(); in->readInt16(); in->readUInt32(); in->readInt64(); break;
                case 1: in->readString(); break;
                case 2: in->readWideString(); break;
                case 3: in->readStringOrEmpty(); break;
                case 4: {
                    Record record;
                    in->readObject(&record);
                    break;
                }
                case 5: {
                    auto block = zimra::CMemoryBlock::create(0);
                    block->deserialize(*in);
                    // A block read whole never claims more bytes than the input had.
                    if (block->getSize() > static_cast<std::int32_t>(size))
                        __builtin_trap();
                    break;
                }
                case 6: in->readDouble(); in->readFloat(); in->readURI(); break;
                default: in->skip(static_cast<std::int32_t>(in->readUInt8())); break;
            }
        }
    } catch (const zimra::CException&) {
    }
    return 0;
}

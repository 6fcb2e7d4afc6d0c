// Fuzz target: loads arbitrary bytes as an XML document; what loads and saves must load again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "zimra/CException.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CXmlDocument.h"
#include "zimra/Create.h"

using namespace zimra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    const P<CXmlDocument> document = create<CXmlDocument>(String("utf-8"), String("1.0"));
    try {
        document->load(P<IInStream>(create<CMemoryIOStream>(
            P<IMemoryBlock>(create<CMemoryBlock>(static_cast<std::int32_t>(size), data)))));
    } catch (const CException&) {
        return 0;
    }
    const P<CMemoryIOStream> out = create<CMemoryIOStream>();
    try {
        document->save(P<IOutStream>(out));
    } catch (const CException&) {
        // Names and characters that XML cannot carry are refused, never written.
        return 0;
    }
    out->seek(0);
    const P<CXmlDocument> again = create<CXmlDocument>(String("utf-8"), String("1.0"));
    try {
        again->load(P<IInStream>(out));
    } catch (const CException&) {
        // A saved document that does not load again is a finding.
        std::abort();
    }
    return 0;
}

// The order of directory records: ISO 9660 by name, extension and falling version; Joliet by code units.
#include "IsoTestSupport.h"

#include "fs/CISODirectory.h"
#include "fs/CISODirectoryRecordTable.h"
#include "vexa/CInterface_Impl.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// A converter that answers prepared identifiers, so that any identifier can be sorted.
class CFixedConverter final : public vexa::CInterface_Impl<vexa::INameConverter, vexa::iid::NameConverter> {
public:
    std::map<vexa::NameKey, std::string> identifiers;

    std::int32_t getConvertedLength(vexa::NameKey key, vexa::IString*, std::int32_t) override {
        return static_cast<std::int32_t>(identifiers.at(key).size());
    }
    bool convertName(vexa::NameKey key, void* output, std::int32_t size, vexa::IString*, std::int32_t) override {
        const std::string& id = identifiers.at(key);
        if (size < static_cast<std::int32_t>(id.size()))
            return false;
        std::copy(id.begin(), id.end(), static_cast<char*>(output));
        return true;
    }
    vexa::IString* convertNameToString(vexa::NameKey, vexa::IString*, std::int32_t) override { return nullptr; }
};

template <class Table>
std::vector<std::string> sorted(const std::vector<std::pair<std::string, bool>>& children) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto converter = vexa::CPtr<CFixedConverter>::adopt(new CFixedConverter);
    for (const auto& [identifier, isDirectory] : children) {
        vexa::CPtr<vexa::INode> node;
        if (isDirectory)
            node = vexa::CPtr<vexa::INode>::adopt(root->addDirectory(engine.string("d").get()));
        else
            node = vexa::CPtr<vexa::INode>::adopt(root->addFile(engine.string("f").get(), memoryStream(engine.manager.get(), "x").get()));
        converter->identifiers[reinterpret_cast<vexa::NameKey>(nodeOf(node.get()).get())] = identifier;
    }
    struct Probe : Table {
        std::vector<std::string> run(fs::CISODirectory* directory, vexa::INameConverter* c) {
            this->m_directory = vexa::CPtr<fs::CISODirectory>::retain(directory);
            std::vector<typename Table::Item> items;
            this->collectChildren(c, items, false);
            std::vector<std::string> out;
            for (const auto& item : items)
                out.push_back(item.identifier);
            return out;
        }
    };
    auto directory = vexa::CPtr<fs::CISODirectory>::adopt(vexa::query<fs::CISODirectory>(root.get(), fs::privateid::Directory));
    return Probe().run(directory.get(), converter.get());
}

TEST(DirectoryRecordOrder, IsoRecordsSortByNameExtensionAndFallingVersion) {
    const auto order = sorted<fs::CISOVolume::CISODirectoryRecordTable>(
        {{"AB;1", false}, {"A.TXT;1", false}, {"A.TXT;2", false}, {"ABC;1", false}, {"ABC", true}, {"A.B;1", false}});
    EXPECT_EQ(order, (std::vector<std::string>{"A.B;1", "A.TXT;2", "A.TXT;1", "AB;1", "ABC;1", "ABC"}));
}

TEST(DirectoryRecordOrder, JolietRecordsSortByCodeUnits) {
    auto wide = [](const std::string& ascii) {
        std::string out;
        for (char c : ascii) {
            out.push_back('\0');
            out.push_back(c);
        }
        return out;
    };
    const auto order = sorted<fs::CISOVolume::CISOJolietDirectoryRecordTable>(
        {{wide("b.txt;1"), false}, {wide("B.txt;1"), false}, {wide("a"), true}, {wide("ab"), true}});
    EXPECT_EQ(order, (std::vector<std::string>{wide("B.txt;1"), wide("a"), wide("ab"), wide("b.txt;1")}));
}

}  // namespace

// Enumerators over a directory's children: directories, files or all nodes.
#pragma once

#include "fs/CISODirectory.h"
#include "vexa/CInterface_Impl.h"
#include "vexa/IEnum.h"

namespace fs {

// Id: the interface a child must answer (15 directories, 17 files, 16 all);
// Selector: which count getCount answers (1 directories, 0 files, 2 all).
template <vexa::InterfaceId Id, int Selector>
class CDirEnum final : public vexa::CInterface_Impl<vexa::IEnum, vexa::iid::Enum> {
public:
    CDirEnum(CISODirectory* directory, std::size_t position)
        : m_directory(vexa::CPtr<CISODirectory>::retain(directory)), m_position(position) {
        moveToMatch();
    }

    std::int32_t getCount() override {
        return Selector == 0 ? m_directory->fileCount() : Selector == 1 ? m_directory->directoryCount()
                                                                        : m_directory->totalCount();
    }
    bool hasNext() override {
        moveToMatch();
        return m_position < m_directory->children().size();
    }
    void reset() override {
        m_position = 0;
        moveToMatch();
    }
    void* next(vexa::InterfaceId id) override {
        if (!hasNext())
            return nullptr;
        void* out = nullptr;
        m_directory->children()[m_position]->QueryInterface(id, &out);
        ++m_position;
        moveToMatch();
        return out;
    }
    vexa::IEnum* clone() override { return new CDirEnum(m_directory.get(), m_position); }

private:
    bool matches(const CISONode* child) const {
        if (!child)
            return false;
        if constexpr (Id == vexa::iid::Directory)
            return !child->isFileNode();
        else if constexpr (Id == vexa::iid::File)
            return child->isFileNode();
        else
            return true;
    }
    void moveToMatch() {
        const auto& children = m_directory->children();
        while (m_position < children.size() && !matches(children[m_position].get()))
            ++m_position;
    }

    vexa::CPtr<CISODirectory> m_directory;
    std::size_t m_position;
};

}  // namespace fs

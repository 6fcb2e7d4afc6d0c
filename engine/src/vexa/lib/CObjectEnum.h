// An enumerator over a fixed list of engine objects (interface id 40).
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IEnum.h"

#include <memory>
#include <vector>

namespace vexa::lib {

// The list is taken when the enumerator is made, so removing an object from its owner while the
// enumeration runs does not disturb it. Clones share the list.
class CObjectEnum final : public CInterface_Impl<IEnum, iid::Enum> {
public:
    using List = std::vector<CPtr<IInterface>>;

    static CObjectEnum* create(List objects) {
        return new CObjectEnum(std::make_shared<const List>(std::move(objects)), 0);
    }

    std::int32_t getCount() override { return static_cast<std::int32_t>(m_list->size()); }
    bool hasNext() override { return m_position < m_list->size(); }
    void reset() override { m_position = 0; }
    void* next(InterfaceId id) override {
        if (m_position >= m_list->size())
            return nullptr;
        IInterface* object = (*m_list)[m_position++].get();
        void* out = nullptr;
        return object && object->QueryInterface(id, &out) ? out : nullptr;
    }
    IEnum* clone() override { return new CObjectEnum(m_list, m_position); }

private:
    CObjectEnum(std::shared_ptr<const List> list, std::size_t position) : m_list(std::move(list)), m_position(position) {}
    ~CObjectEnum() override = default;

    std::shared_ptr<const List> m_list;
    std::size_t m_position;
};

}  // namespace vexa::lib

// A mode page handed between the drivers and the engine (interface id 23).
#pragma once

#include "vexa/CInterface_Impl.h"

#include <cstdint>
#include <vector>

namespace vexa {
namespace iid {
inline constexpr InterfaceId ModePage = 23;
}

struct IModePage : virtual IInterface {
    virtual std::uint8_t* GetData() = 0;
    virtual std::int32_t GetLength() = 0;
    virtual std::int32_t GetPageCode() = 0;
    virtual std::int32_t GetSubPage() = 0;

protected:
    virtual ~IModePage() = default;
};
}  // namespace vexa

namespace scsi {

class CModePage_Impl final : public vexa::CThreadSafeInterface_Impl<vexa::IModePage, vexa::iid::ModePage> {
public:
    // A page of `length` bytes (zeroed) with one reference.
    static CModePage_Impl* Create(std::int32_t length, std::int32_t pageCode, std::int32_t subPage);
    std::uint8_t* GetData() override { return m_data.data(); }
    std::int32_t GetLength() override { return static_cast<std::int32_t>(m_data.size()); }
    std::int32_t GetPageCode() override { return m_pageCode; }
    std::int32_t GetSubPage() override { return m_subPage; }

private:
    CModePage_Impl(std::int32_t length, std::int32_t pageCode, std::int32_t subPage)
        : m_data(static_cast<std::size_t>(length > 0 ? length : 0)), m_pageCode(pageCode), m_subPage(subPage) {}
    std::vector<std::uint8_t> m_data;
    std::int32_t m_pageCode;
    std::int32_t m_subPage;
};

}  // namespace scsi

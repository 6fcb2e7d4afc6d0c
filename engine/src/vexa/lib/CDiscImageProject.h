// A project that writes an existing disc-image file, and the item that names it.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IDiscImageProject.h"

#include <string>

namespace vexa::lib {

class CDiscImageProject final : public CThreadSafeInterface_Impl<IDiscImageProject, iid::DiscImageProject> {
public:
    static CDiscImageProject* create() { return new CDiscImageProject; }

    bool QueryInterface(InterfaceId id, void** out) override;
    const char* getProjectKind() override { return "discimage"; }
    IString* getSubtype() override { return m_subtype.share(); }
    void setSubtype(IString* subtype) override { m_subtype = CPtr<IString>::retain(subtype); }
    std::int32_t getItemCount() override { return 0; }
    void* getItem(std::int32_t, InterfaceId) override { return nullptr; }
    void* findItem(const char*, InterfaceId) override { return nullptr; }
    bool getSettingsFlag() override { return m_settingsFlag; }
    void setSettingsFlag(bool flag) override { m_settingsFlag = flag; }
    bool isFinalizeRequired() override { return false; }

    bool setImagePath(IString* path) override;
    IString* getImagePath() override { return m_path.share(); }
    std::int32_t getImageDiscType() override { return m_discType; }
    IReadStream* openImage() override;

private:
    CDiscImageProject() = default;
    ~CDiscImageProject() override = default;

    CPtr<IString> m_subtype;
    CPtr<IString> m_path;
    std::string m_pathText;
    std::int32_t m_discType = -1;
    bool m_settingsFlag = false;
};

}  // namespace vexa::lib

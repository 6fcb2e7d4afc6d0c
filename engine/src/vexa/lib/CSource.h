// Sources of project data: locations named by URIs, and read streams that know their source.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IReadStream.h"
#include "vexa/ISource.h"

#include <string>

namespace vexa::lib {

class CSource final : public CThreadSafeInterface_Impl<ISource, iid::SourceAccess> {
public:
    // `location` is a URI; the name is its last part without escapes.
    static CSource* create(const std::string& location, ISource* parent);
    // `name` below `parent` (a name ending in "/" names a folder).
    static CSource* createChild(ISource* parent, const std::string& name);

    IString* location() override;
    IString* name() override;
    ISource* parent() override { return m_parent.share(); }
    const char* localPath() override { return m_localPath.c_str(); }

    const std::string& locationText() const { return m_location; }

private:
    CSource(std::string location, ISource* parent);
    ~CSource() override = default;

    std::string m_location;
    std::string m_name;
    std::string m_localPath;
    CPtr<ISource> m_parent;
};

// Opens the file behind a source; the stream answers id 31 with the source. Null (errno set) when
// the source is not a readable regular file.
IReadStream* openSourceFile(ISource* source);

}  // namespace vexa::lib

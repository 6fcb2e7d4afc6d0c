// The process factory of this platform: starts local programs named by "file" URIs or plain paths.
#include "zimra/posix/CProcessFactory.h"

#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/MessageText.h"
#include "zimra/posix/CProcess.h"

namespace zimra::posix {

P<IProcess> CProcessFactory::tryCreateProcess(const IURI& executable, const String& arguments,
                                              const PFrail<IURI>& workingFolder, IBase*, int32_t priority) {
    if (executable.hasScheme() && !executable.isScheme(String("file")))
        return nullptr;
    P<IPathes> pathes = CGlobalObjFactory::get<IPathes>();
    const String program = pathes->uriToPath(executable, true);
    if (program->isNull() || program->isEmpty())
        return nullptr;
    std::string folder;
    if (workingFolder) {
        const String path = pathes->uriToPath(*workingFolder.get(), false);
        if (!path->isNull())
            folder = detail::utf8Of(path);
    }
    return create<CProcess>(detail::utf8Of(program), arguments, folder, priority);
}

P<IProcess> CProcessFactory::createProcess(const IURI& executable, const String& arguments,
                                           const PFrail<IURI>& workingFolder, IBase* extra, int32_t priority) {
    P<IProcess> process = tryCreateProcess(executable, arguments, workingFolder, extra, priority);
    if (!process)
        throw CURITypeNotSupportedError(&executable);
    return process;
}

}  // namespace zimra::posix

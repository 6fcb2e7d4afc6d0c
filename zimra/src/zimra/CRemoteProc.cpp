// Remote procedures: their names and ordered parameter lists.
#include "zimra/CRemoteProc.h"

namespace zimra {

CRemoteProc::CRemoteProc(const String& name) : name(name) {}

CRemoteProc::~CRemoteProc() = default;

void CRemoteProc::addParameter(const P<CRemoteVar>& variable) { parameters.push_back(variable); }

}  // namespace zimra

// Remote functions: the ordered result list of the answer.
#include "zimra/CRemoteFunction.h"

namespace zimra {

CRemoteFunction::~CRemoteFunction() = default;

void CRemoteFunction::addResult(const P<CRemoteVar>& variable) { results.push_back(variable); }

}  // namespace zimra

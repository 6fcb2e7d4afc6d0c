// The calling thread's last engine error.
#include "vexa/LastError.h"

#include "vexa/CPtr.h"

namespace vexa {

namespace {
struct LastErrorStore {
    std::int32_t code = 0;
    CPtr<IInterface> detail;
};
thread_local LastErrorStore t_lastError;
}  // namespace

void setLastError(std::int32_t code, IInterface* detail) {
    if (!isErrorCode(code))
        return;
    t_lastError.code = code;
    t_lastError.detail = CPtr<IInterface>::retain(detail);
}

std::int32_t lastError() { return t_lastError.code; }

IInterface* lastErrorDetail() { return t_lastError.detail.share(); }

}  // namespace vexa

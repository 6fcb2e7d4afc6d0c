// The process-wide registration of the application object.
#include "klndsk/IKlnDskApp.h"

#include <atomic>

namespace klndsk {

namespace app_registration {

std::atomic<IKlnDskApp*> current{nullptr};

}  // namespace app_registration

IKlnDskApp* getApp() { return app_registration::current.load(); }

void setApp(IKlnDskApp* app) { app_registration::current.store(app); }

}  // namespace klndsk

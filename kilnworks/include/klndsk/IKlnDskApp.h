// What the application services ask of the application object; the application core implements it.
#pragma once

#include <cstdint>
#include <string>

#include "zimra/IMemoryManager.h"
#include "zimra/P.h"

class wxWindow;

namespace klndsk {

class CXMLReport;
class CTempFileContainer;

// Texts are UTF-16; folders are POSIX paths ending in "/". The application object registers itself with
// setApp when it is built and removes itself when it goes; the services then reach it through getApp, and
// work without it where their callers allow (tests, helper programs).
class IKlnDskApp {
public:
    virtual ~IKlnDskApp() = default;

    // The session report, or null.
    virtual CXMLReport* getSessionReport() = 0;
    // The path manager's path of a module and kind; empty without a path manager.
    virtual std::u16string getPath(int32_t module, int32_t kind) = 0;
    // The temporary-file container, or null.
    virtual zimra::P<CTempFileContainer> getTempFileContainer() = 0;
    // Scratch buffers of a requested size.
    virtual zimra::P<zimra::IMemoryManager> getMemoryManager() = 0;

    // The display name ("Kiln Works 27"), the maker's name, the folder of the running program.
    virtual std::u16string getAppName() = 0;
    virtual std::u16string getCompanyName() = 0;
    virtual std::u16string getProgramFolder() = 0;
    // The key of the application's options below HKEY_CURRENT_USER, "\"-separated
    // ("Software\Corvane\Corvane Kiln Works 27"), and the family's common key.
    virtual std::u16string getRegistryKey() = 0;
    virtual std::u16string getCommonRegistryKey() = 0;

    // The profile functions: values of a section of the application's options.
    virtual int32_t getProfileInt(const std::u16string& section, const std::u16string& name, int32_t fallback) = 0;
    virtual void writeProfileInt(const std::u16string& section, const std::u16string& name, int32_t value) = 0;
    virtual std::u16string getProfileString(const std::u16string& section, const std::u16string& name,
                                            const std::u16string& fallback) = 0;
    virtual void writeProfileString(const std::u16string& section, const std::u16string& name,
                                    const std::u16string& value) = 0;

    // The text with the application's placeholders (%APPNAME% ...) replaced; selector -1 is the current
    // project and medium.
    virtual std::u16string expandPlaceholders(const std::u16string& text, int32_t selector) = 0;
    // Numbers in the user's number format.
    virtual std::u16string formatNumber64(uint64_t value) = 0;
    virtual std::u16string formatNumberDouble(double value, int32_t decimals) = 0;

    // Start-up tracing; the test-server mode of the command line; the recent-projects switch.
    virtual bool isTraceEnabled() = 0;
    virtual bool isTestServerMode() = 0;
    virtual bool isRecentProjectsShown() = 0;

    // The notice shown when the system's folder protection blocks the program; empty when it does not.
    virtual std::u16string getControlledFolderAccessNotice() = 0;
    // The log folder the internet-services library reports; empty when it reports none.
    virtual std::u16string getInetLogFolder() = 0;
    // The current skin's folder, image folder and base folder, each ending in "/"; empty without a skin
    // manager. The image and base folders are asked only while the skin manager is ready.
    virtual std::u16string getSkinFolder() = 0;
    virtual std::u16string getSkinImageFolder() = 0;
    virtual std::u16string getSkinBaseFolder() = 0;
    virtual bool isSkinManagerReady() = 0;

    // A message box; style 16 error, 64 information.
    virtual void showMessage(const std::u16string& text, int32_t style) = 0;
    // Applies the current skin to a wx window and its children before it is shown.
    virtual void skinWxWindow(wxWindow*) {}
};

// The registered application object, or null.
IKlnDskApp* getApp();
// Registers the application object (null removes it).
void setApp(IKlnDskApp* app);

}  // namespace klndsk

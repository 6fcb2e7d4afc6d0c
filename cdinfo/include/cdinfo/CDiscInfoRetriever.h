// The online CD-information lookup: one POST of the disc's table of contents, answers read from XML.
#pragma once

#include <string>
#include <vector>

#include "cdinfo/CAudioCDInfo.h"
#include "cdinfo/CDiscInfo.h"
#include "cdinfo/IDiscInfoHandler.h"
#include "zimra/IMutex.h"
#include "zimra/IURI.h"

namespace curlpp::http {
class CHTTPPostRequest;
}

namespace cdinfo {

// Where and how the lookup is made. The service is reached over HTTPS only.
struct SDiscInfoServiceSettings {
    // The lookup endpoint: scheme, host, port and path.
    zimra::String serviceURI = zimra::String("https://cdinfo.kilnworks.invalid/ex/");
    int32_t timeoutSeconds = 30;
    // Extra certificate authorities (PEM file) trusted besides the system's; empty for none.
    std::string certificateAuthorities;

    // The user's settings (registry key Software/KilnWorks/CDInfo: ServiceURI, TimeoutSeconds,
    // CertificateAuthorities), each falling back to the value above.
    static SDiscInfoServiceSettings fromRegistry();
};

class CDiscInfoRetriever : public zimra::CObject {
public:
    CDiscInfoRetriever(const CDiscInfo& toc, const zimra::String& applicationName,
                       const zimra::String& applicationVersion);
    CDiscInfoRetriever(const CDiscInfo& toc, const zimra::String& applicationName,
                       const zimra::String& applicationVersion, const SDiscInfoServiceSettings& settings);
    ~CDiscInfoRetriever() override;

    // Runs one lookup and replaces the results; false when it failed and the handler was told why.
    bool retrieve(IDiscInfoHandler* handler);
    std::vector<zimra::P<CAudioCDInfo>> getResults() const;
    zimra::P<curlpp::http::CHTTPPostRequest> buildRequest(const zimra::IURI& endpoint, IDiscInfoHandler* handler);

    // A failed answer is asked once more, over HTTPS again: never over plain HTTP, which anyone on the way
    // could answer.
    static constexpr int kAttempts = 2;

private:
    zimra::P<zimra::IMutex> lock;
    zimra::P<zimra::IURI> endpoint;
    zimra::String applicationName;
    zimra::String applicationVersion;
    CDiscInfo toc;
    SDiscInfoServiceSettings settings;
    std::vector<zimra::P<CAudioCDInfo>> results;
};

// Reads the answers of one XML answer text into results (the "disc" children of the root, else its
// "metadata" children); answers that are not usable are left out. CException when the text is no XML.
void readAnswers(const std::string& xml, const CDiscInfo& toc, IDiscInfoHandler* handler,
                 std::vector<zimra::P<CAudioCDInfo>>& results);

}  // namespace cdinfo

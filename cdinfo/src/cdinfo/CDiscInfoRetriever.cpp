// The online CD-information lookup.
#include "cdinfo/CDiscInfoRetriever.h"

#include <tinyxml.h>

#include "CdinfoText.h"
#include "curlpp/http/CHTTPClient.h"
#include "zimra/CError.h"
#include "zimra/CScopedLock.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"
#include "zimra/IString.h"
#include "zimra/IValueStore.h"
#include "zimra/ServiceShortcuts.h"

namespace cdinfo {

using text::str;
using text::utf8;

namespace {

// TinyXML descends recursively: answers nested deeper than any real one are refused before parsing.
bool nestsTooDeep(const std::string& xml) {
    constexpr int kDeepest = 256;
    int depth = 0;
    for (std::size_t i = 0; i + 1 < xml.size(); ++i) {
        if (xml[i] == '<' && xml[i + 1] != '/' && xml[i + 1] != '!' && xml[i + 1] != '?' && ++depth > kDeepest)
            return true;
        if ((xml[i] == '<' && xml[i + 1] == '/') || (xml[i] == '/' && xml[i + 1] == '>'))
            --depth;
    }
    return false;
}

}  // namespace

SDiscInfoServiceSettings SDiscInfoServiceSettings::fromRegistry() {
    SDiscInfoServiceSettings settings;
    try {
        zimra::P<zimra::IValueStore> store = zimra::createValueStore(
            zimra::CURI(zimra::String("registry:HKEY_CURRENT_USER/Software/KilnWorks/CDInfo")),
            zimra::IValueStore::kRead);
        if (!store)
            return settings;
        settings.serviceURI = store->getString(zimra::String("ServiceURI"), settings.serviceURI);
        settings.timeoutSeconds = store->getInt(zimra::String("TimeoutSeconds"), settings.timeoutSeconds);
        settings.certificateAuthorities = utf8(store->getString(
            zimra::String("CertificateAuthorities"), str(settings.certificateAuthorities)));
    } catch (const zimra::CException&) {
        // No settings stored: the defaults hold.
    }
    return settings;
}

void readAnswers(const std::string& xml, const CDiscInfo& toc, IDiscInfoHandler* handler,
                 std::vector<zimra::P<CAudioCDInfo>>& results) {
    TiXmlDocument document;
    // TinyXML steps over a UTF-8 lead byte's whole sequence before it looks again: a lead byte at the end
    // would carry it past the text's end, so zero bytes follow the text to stop it there.
    const std::string padded = xml + std::string(8, '\0');
    if (nestsTooDeep(xml) || (document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8), document.Error()))
        throw zimra::CException(str("The cdinfo answer is no well-formed XML: " + std::string(document.ErrorDesc())),
                                zimra::String(""));
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return;
    const char* kind = root->FirstChildElement("disc") ? "disc" : "metadata";
    for (const TiXmlElement* candidate = root->FirstChildElement(kind); candidate;
         candidate = candidate->NextSiblingElement(kind)) {
        auto answer = zimra::create<CAudioCDInfo>();
        if (answer->readFromXml(candidate, toc, handler) && !answer->tracks.empty())
            results.push_back(answer);
    }
}

CDiscInfoRetriever::CDiscInfoRetriever(const CDiscInfo& disc, const zimra::String& name, const zimra::String& version)
    : CDiscInfoRetriever(disc, name, version, SDiscInfoServiceSettings::fromRegistry()) {}

CDiscInfoRetriever::CDiscInfoRetriever(const CDiscInfo& disc, const zimra::String& name, const zimra::String& version,
                                       const SDiscInfoServiceSettings& serviceSettings)
    : lock(zimra::createMutex()),
      endpoint(zimra::create<zimra::CURI>(serviceSettings.serviceURI)),
      applicationName(name),
      applicationVersion(version),
      toc(disc),
      settings(serviceSettings) {}

CDiscInfoRetriever::~CDiscInfoRetriever() {
    // Waits for a lookup still running on another thread.
    zimra::CScopedLock hold(lock);
}

zimra::P<curlpp::http::CHTTPPostRequest> CDiscInfoRetriever::buildRequest(const zimra::IURI& target,
                                                                          IDiscInfoHandler* handler) {
    if (target.isEmpty())
        return nullptr;
    zimra::P<zimra::IURI> uri = target.clone();
    const zimra::String offsets = toc.getQueryEx();
    if (!offsets->isEmpty())
        uri = zimra::create<zimra::CURI>(
            str(utf8(uri->toString()) + (toc.isTrustedToc() ? "?ttoc=" : "?toc=") + utf8(offsets)));
    if (handler) {
        if (toc.getTrackCount() > 0)
            handler->reportValue(zimra::String("CDInfoDiscInfo"), toc.toJson(false));
        if (toc.isTrustedToc()) {
            handler->reportValue(zimra::String("CDInfoUriParams"), uri->getRawQuery());
        } else {
            handler->reportValue(zimra::String("CDInfoCommandOld"), toc.getQuery());
            handler->reportValue(zimra::String("CDInfoCommandEx"), offsets);
        }
    }
    auto request = zimra::create<curlpp::http::CHTTPPostRequest>(*uri);
    if (!toc.isTrustedToc())
        request->addPostData(zimra::String("cmd"), toc.getQuery());
    request->addPostData(zimra::String("app_name"), applicationName);
    request->addPostData(zimra::String("app_version"), applicationVersion);
    request->addPostData(zimra::String("format"), zimra::String("xml"));
    return request;
}

bool CDiscInfoRetriever::retrieve(IDiscInfoHandler* handler) {
    zimra::CScopedLock hold(lock);
    results.clear();
    try {
        if (!endpoint->isScheme(zimra::String("https")))
            throw zimra::CError(str("The cdinfo service must be reached over https: " + utf8(endpoint->toString())),
                                zimra::String(""));
        int32_t status = 0;
        std::string body;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            zimra::P<curlpp::http::CHTTPPostRequest> request = buildRequest(*endpoint, handler);
            curlpp::http::CHTTPClient client;
            client.setTimeoutSeconds(settings.timeoutSeconds);
            client.setCertificateAuthorities(settings.certificateAuthorities);
            curlpp::http::CHTTPResponse response;
            status = client.execute(*request, response);
            if (status == 200) {
                body = response.getBody();
                break;
            }
            if (handler && attempt + 1 < kAttempts)
                handler->reportMessage(str("The cdinfo server has answered with an HTTP error response (" +
                                           std::to_string(status) + "). Retry..."));
        }
        if (status != 200)
            throw zimra::CError(str("The server has answered with an HTTP error response (" + std::to_string(status) +
                                    ")."),
                                zimra::String(""));
        readAnswers(body, toc, handler, results);
        return true;
    } catch (const zimra::CException& error) {
        if (handler)
            handler->reportError(error, true, zimra::String(""));
        return false;
    }
}

std::vector<zimra::P<CAudioCDInfo>> CDiscInfoRetriever::getResults() const {
    zimra::CScopedLock hold(lock);
    return results;
}

}  // namespace cdinfo

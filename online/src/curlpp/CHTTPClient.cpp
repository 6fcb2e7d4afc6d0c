// HTTP exchanges through libcurl.
#include "curlpp/http/CHTTPClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "zimra/IString.h"
#include "zimra/StringConversion.h"
#include "zimra/UrlCoding.h"

namespace curlpp::http {

namespace {

std::string utf8(const zimra::String& text) {
    if (text->isNull())
        return {};
    const zimra::String bytes = zimra::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), static_cast<std::size_t>(bytes->getByteLength()));
}

struct Sink {
    CHTTPResponse* response;
    bool tooLarge = false;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    if (sink->response->getBody().size() + bytes > CHTTPClient::kLargestAnswer) {
        sink->tooLarge = true;
        return 0;  // ends the transfer
    }
    sink->response->append(data, bytes);
    return bytes;
}

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CHTTPPostRequest::CHTTPPostRequest(const zimra::IURI& target) : uri(target.clone()) {}

void CHTTPPostRequest::addPostData(const zimra::String& name, const zimra::String& value) {
    fields.emplace_back(utf8(zimra::urlEncodeForm(name)), utf8(zimra::urlEncodeForm(value)));
}

std::string CHTTPPostRequest::body() const {
    std::string out;
    for (const auto& [name, value] : fields)
        out += (out.empty() ? "" : "&") + name + "=" + value;
    return out;
}

zimra::String CHTTPResponse::getBodyText() const {
    return zimra::fromUTF8(body);
}

int32_t CHTTPClient::execute(const CHTTPPostRequest& request, CHTTPResponse& response) {
    initialiseOnce();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw CURLException(zimra::String("libcurl could not start a transfer"));
    const std::string url = utf8(request.getURI().toEncodedString());
    const std::string body = request.body();
    Sink sink{&response};
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    const CURLcode result = curl_easy_perform(c);
    if (sink.tooLarge)
        throw CHTTPException(zimra::String("The answer is larger than allowed: ") + request.getURI().toString());
    if (result != CURLE_OK) {
        const std::string text = *error ? error : curl_easy_strerror(result);
        throw CURLException(zimra::fromUTF8(text + " (" + url + ")"));
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int32_t>(status);
}

}  // namespace curlpp::http

// HTTP exchanges through libcurl: POST requests with form fields, responses read whole.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zimra/CException.h"
#include "zimra/CObject.h"
#include "zimra/IURI.h"

namespace curlpp {

// A transfer that libcurl reports as failed (no connection, certificate not trusted, time-out ...).
class CURLException : public zimra::CException {
public:
    explicit CURLException(const zimra::String& message) : zimra::CException(message, zimra::String("")) {}
};

namespace http {

// A failure while processing a response.
class CHTTPException : public zimra::CException {
public:
    explicit CHTTPException(const zimra::String& message) : zimra::CException(message, zimra::String("")) {}
};

class CHTTPPostRequest : public zimra::CObject {
public:
    explicit CHTTPPostRequest(const zimra::IURI& uri);
    // Fields are sent in the order added, as one form-encoded UTF-8 body; names and values are
    // percent-escaped, so that no value can add a field of its own.
    void addPostData(const zimra::String& name, const zimra::String& value);
    const zimra::IURI& getURI() const { return *uri; }
    std::string body() const;

private:
    zimra::P<zimra::IURI> uri;
    std::vector<std::pair<std::string, std::string>> fields;
};

class CHTTPResponse : public zimra::CObject {
public:
    zimra::String getBodyText() const;
    const std::string& getBody() const { return body; }
    void append(const char* data, std::size_t size) { body.append(data, size); }

private:
    std::string body;
};

class CHTTPClient : public zimra::CObject {
public:
    // Answers larger than this are refused: no answer of the services used comes near it.
    static constexpr std::size_t kLargestAnswer = 16 * 1024 * 1024;

    // Whole transfer, connection included; 0 waits for ever.
    void setTimeoutSeconds(int32_t seconds) { timeoutSeconds = seconds; }
    // Extra certificate authorities (PEM) trusted besides the system's.
    void setCertificateAuthorities(const std::string& pemFile) { caFile = pemFile; }

    // Performs the request and answers the HTTP status. Only http and https are spoken, redirects are
    // not followed, and an https server must hold a certificate that verifies for its host.
    int32_t execute(const CHTTPPostRequest& request, CHTTPResponse& response);

private:
    int32_t timeoutSeconds = 30;
    std::string caFile;
};

}  // namespace http
}  // namespace curlpp

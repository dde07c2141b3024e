// The answer to an HTTP request.
#include "Net/HttpResponse.h"

#include <utility>

HttpResponse::HttpResponse(int32_t code, std::string content, std::string url)
    : Code(code), Content(std::move(content)), Url(std::move(url)) {}
